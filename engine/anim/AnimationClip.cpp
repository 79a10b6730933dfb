/*
 * Builds clips from JSON that sits in a resource file or is written in place. FromPathOrJson picks
 * the route: a string goes through Load, which reads and parses the file, and an object goes
 * straight to FromJson; both meet there, and the constructor settles the length. FromJson hands
 * its failure back through error, and the two callers turn it into one log line naming the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/AssetLoading.h"

namespace engine {
namespace {

struct AnimatedCurveData {
    std::string path;
    std::string component;
    std::string property;
    // Kept as raw JSON so that AnimationCurve can read its own format.
    nlohmann::json curve;
};
ENGINE_JSON_RECORD(AnimatedCurveData, path, component, property, curve)

struct AnimationClipData {
    std::string name;
    float length = -1.0f;
    std::vector<AnimatedCurveData> curves;
};
ENGINE_JSON_RECORD(AnimationClipData, name, length, curves)

}  // namespace

AnimationClip::AnimationClip(std::string name, std::vector<AnimatedCurve> curves, float length)
    : name_(std::move(name)), curves_(std::move(curves)) {
    // A given length wins, even 0 or one shorter than the curves. Otherwise the latest last key
    // counts: curves ending at 0.5 and 1.2 give 1.2, and a clip without keys stays at 0.
    if (length >= 0.0f) {
        length_ = length;
        return;
    }
    for (const AnimatedCurve& animated : curves_) {
        if (!animated.curve.empty()) length_ = std::max(length_, animated.curve.keys().back().time);
    }
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& value,
                                                             const std::string& fallbackName, std::string* error) {
    AnimationClipData data;
    if (!ReadAnimationData(value, data, error)) return nullptr;
    std::vector<AnimatedCurve> curves;
    for (std::size_t i = 0; i < data.curves.size(); ++i) {
        AnimatedCurveData& entry = data.curves[i];
        std::optional<AnimationCurve> curve = AnimationCurve::FromJson(entry.curve);
        // One bad curve rejects the whole clip, so nothing plays with a part missing. Whether the
        // component and property are registered is not checked here.
        if (!curve || entry.property.empty()) {
            if (error) *error = "curve " + std::to_string(i) + " has no property or no readable keys";
            return nullptr;
        }
        curves.push_back({std::move(entry.path), std::move(entry.component), std::move(entry.property), *curve});
    }
    return std::make_shared<AnimationClip>(data.name.empty() ? fallbackName : data.name, std::move(curves),
                                           data.length);
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
    Application* application = Application::TryCurrent();
    if (!application) return nullptr;
    std::optional<std::string> text = application->resources().LoadText(resourcePath);
    if (!text) return nullptr;
    std::string error;
    std::optional<nlohmann::json> parsed = json::ParseUnordered(*text, &error);
    std::shared_ptr<const AnimationClip> clip;
    if (parsed) clip = FromJson(*parsed, anim_assets::BareName(resourcePath), &error);
    if (!clip) LogSink::Write(LogSeverity::Error, "Animation clip " + std::string(resourcePath) + ": " + error);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromPathOrJson(const nlohmann::json& value,
                                                                   const std::string& where) {
    if (value.is_string()) return Load(value.get<std::string>());
    // Stands for values that are neither text nor object, such as a number; FromJson is not called
    // for those.
    std::string error = "not a clip path or a clip";
    std::shared_ptr<const AnimationClip> clip;
    if (value.is_object()) clip = FromJson(value, where, &error);
    if (!clip) LogSink::Write(LogSeverity::Error, "Animation clip of " + where + ": " + error);
    return clip;
}

}  // namespace engine
