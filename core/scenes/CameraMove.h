#pragma once
// The house camera, turned about the vertical axis by horizontal drags and
// kept between minValue and maxValue degrees of yaw; each enable puts it back
// at defaultValue. Nothing turns while a tutorial step guides.
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"

class CameraMove : public engine::Component {
public:
    float maxValue = 171.479f;
    float minValue = 103.816f;
    float defaultValue = 137.312f;
    engine::Vector2 startTouchPos;
    bool _Enabled = true;
    bool startToush = false;
    int dir = 1;
    float t = 0.0f;

    void SetStartPos(float x, float y);
    void SetMousePosition(float x, float y);
    // yaw += frame time * dx * -2, clamped.
    void SetRotation(float dx);
    void SetEnabled(bool enabled) { _Enabled = enabled; }
    // Turns to the given yaw unless a tutorial step guides or turning is off.
    bool SetNewMailRotation(float yaw);
    void AutoMove() {}

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    float Yaw() const;
    void SetYaw(float yaw);
};
