#pragma once
// A camera on a game object: it looks along its object's forward axis (+z)
// with +y up. Screen points are pixels of the whole screen, origin at the
// bottom-left, y up; a screen point's z is the distance along the view axis.
//
// Template fields: "orthographic", "orthographicSize", "fieldOfView" (vertical,
// degrees), "nearClipPlane", "farClipPlane", "depth".
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/physics/Ray.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float value) { orthographicSize_ = value; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float value) { far_ = value; }
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }

    // The screen it draws to (the display's resolution).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Rotation about the vertical axis in degrees; setting it keeps the other two angles.
    float yaw() const;
    void SetYaw(float degrees);

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z is the distance from the camera along the view axis.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(screen.XY()); }

    void Deserialize(const ComponentFields& fields) override;

private:
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
};

}  // namespace engine
