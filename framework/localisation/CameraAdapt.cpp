/*
 * Reads aspect ranges from the template and, on fitting, applies the camera size of the first
 * range that holds screen width divided by height. Deserialize has to run before Fit, because an
 * empty list matches nothing and leaves the camera alone.
 */
#include "framework/localisation/CameraAdapt.h"

#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/io/Screen.h"

namespace {

// A missing key or a value that is not a number gives the fallback, so it costs one field and not
// the whole set.
template <class T>
T NumberOr(const nlohmann::json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return (it != object.end() && it->is_number()) ? it->get<T>() : fallback;
}

}  // namespace

void CameraAdapt::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("myCamera", myCamera);
    const nlohmann::json* raw = fields.Raw("cameraParams");
    if (!raw) return;
    if (!raw->is_array()) {
        engine::LogSink::Write(engine::LogSeverity::Warning, "cameraParams of " + fields.sourceName() +
                                                                 " is not a list; the camera is left as it is");
        return;
    }
    // Emptied only once the field is known to be a list; a missing or malformed field keeps the
    // sets already there.
    cameraParams.clear();
    for (const auto& entry : *raw) {
        if (!entry.is_object()) continue;
        CameraParam param;
        // A fraction is cut to a whole number: 5.7 in the template becomes 5.
        param.CameraSize = NumberOr<int>(entry, "CameraSize", param.CameraSize);
        param.PositionY = NumberOr<int>(entry, "PositionY", param.PositionY);
        param.minAspect = NumberOr<float>(entry, "minAspect", param.minAspect);
        param.maxAspect = NumberOr<float>(entry, "maxAspect", param.maxAspect);
        cameraParams.push_back(param);
    }
}

const CameraParam* CameraAdapt::ParamFor(float aspect) const {
    for (const CameraParam& param : cameraParams) {
        // Where ranges share an end, list order decides: with 0.25 to 0.5 before 0.5 to 0.75, an
        // aspect of 0.5 takes the former.
        if (param.minAspect <= aspect && aspect <= param.maxAspect) return &param;
    }
    return nullptr;
}

void CameraAdapt::Fit() {
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    engine::Camera* camera = myCamera.Get();
    if (!camera) return;
    const int height = engine::Screen::Height();
    if (height <= 0) return;
    const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(height);
    if (const CameraParam* param = ParamFor(aspect)) {
        camera->SetOrthographicSize(static_cast<float>(param->CameraSize));
    }
}
