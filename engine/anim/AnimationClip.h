#pragma once
// Curves that drive properties of objects below the one that plays them:
//   {"name": "CursorPulse", "length": 1.0,
//    "curves": [{"path": "Cursor", "property": "localScale.x", "curve": {"keys": [...]}},
//               {"path": "", "component": "CanvasGroup", "property": "alpha", "curve": [...]}]}
// "path" is relative to the playing object ("" is the object itself).
// Without a component, the property is one of the transform's:
// localPosition, localEulerAngles or localScale followed by .x, .y or .z.
// Other components' properties are those registered in AnimatedProperties.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/tween/AnimationCurve.h"

namespace engine {

struct AnimatedCurve {
    std::string path;
    std::string component;
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
public:
    // A negative length takes the time of the last key.
    AnimationClip(std::string name, std::vector<AnimatedCurve> curves, float length = -1.0f);

    const std::string& name() const { return name_; }
    const std::vector<AnimatedCurve>& curves() const { return curves_; }
    float length() const { return length_; }

    // Null, with the reason in error, when the value is not a clip.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& value, const std::string& fallbackName,
                                                         std::string* error);
    // A clip file; null (logged) when missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
    // A clip named by resource path (a text) or written in place (an object); null (logged) otherwise.
    static std::shared_ptr<const AnimationClip> FromPathOrJson(const nlohmann::json& value, const std::string& where);

private:
    std::string name_;
    std::vector<AnimatedCurve> curves_;
    float length_ = 0.0f;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
