#pragma once
// A curve of keyframes with tangents, as templates author them: cubic Hermite
// between keys, held flat outside the first and last key. An infinite tangent
// makes a step.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);

    // {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}
    // or a bare list of keys, each also as [time, value, inTangent, outTangent].
    // Nothing when it does not parse.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json);

    // A time that is not a number reads as the first key.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe key);
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
