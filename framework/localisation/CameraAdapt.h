#pragma once
// Sets a scene camera's orthographic size by the screen's shape when it
// starts: the first parameter set whose aspect range (width / height, ends
// included) holds the screen's aspect wins; none leaves the camera as it is.
// Template fields: "cameraParams" ([{"CameraSize", "PositionY", "minAspect",
// "maxAspect"}]), "myCamera" (a reference; default the camera beside it).
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/camera/Camera.h"

struct CameraParam {
    int CameraSize = 0;
    int PositionY = 0;  // kept with the set; the fit does not use it
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
};

class CameraAdapt : public engine::Component {
public:
    std::vector<CameraParam> cameraParams;
    engine::Ref<engine::Camera> myCamera;

    // The same fitting as at start.
    void CalledByEditor() { Fit(); }
    // The parameter set for an aspect, or null.
    const CameraParam* ParamFor(float aspect) const;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override { Fit(); }

private:
    void Fit();
};
