/*
 * Stores keyframes sorted by time and interpolates between neighbours with a cubic Hermite.
 * Evaluate finds its pair of keys by binary search, so it depends on the order that the
 * constructor and AddKey keep. FromJson and the two factories build their curves through that
 * constructor.
 */
#include "engine/core/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep the order given; Evaluate relies on that order for
    // jumps.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Both inner tangents equal the slope of the line, which makes the cubic a straight one: from (0,
// 0) to (2, 10) the slope is 5, and time 1 gives 1.25 + 5 - 1.25 = 5. Equal times would divide by
// zero, hence slope 0.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

void AnimationCurve::AddKey(Keyframe key) {
    // Goes after existing keys of the same time, as in the constructor's sort.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    keys_.insert(it, key);
}

// One malformed key rejects the whole curve. An empty list is accepted and gives a curve that
// evaluates to 0.
std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json) {
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        auto it = json.find("keys");
        if (it == json.end()) return std::nullopt;
        list = &*it;
    }
    if (!list->is_array()) return std::nullopt;
    std::vector<Keyframe> keys;
    for (const auto& item : *list) {
        Keyframe key;
        if (item.is_array()) {
            // Time and value are required, tangents default to 0 and further items are ignored:
            // [1, 5] is time 1, value 5, both tangents 0.
            if (item.size() < 2) return std::nullopt;
            float parts[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < item.size() && i < 4; ++i) {
                if (!item[i].is_number()) return std::nullopt;
                parts[i] = item[i].get<float>();
            }
            key = {parts[0], parts[1], parts[2], parts[3]};
        } else if (item.is_object()) {
            auto number = [&item](const char* name, float& out) {
                auto it = item.find(name);
                // A missing field is no error and keeps the default 0.
                if (it == item.end()) return true;
                if (it->is_number()) {
                    out = it->get<float>();
                    return true;
                }
                // Steps are written as "Infinity".
                if (it->is_string()) {
                    const std::string& text = it->get_ref<const std::string&>();
                    if (text == "Infinity" || text == "-Infinity") {
                        const float infinity = std::numeric_limits<float>::infinity();
                        out = text == "Infinity" ? infinity : -infinity;
                        return true;
                    }
                }
                return false;
            };
            if (!number("time", key.time) || !number("value", key.value) || !number("inTangent", key.inTangent) ||
                !number("outTangent", key.outTangent)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Not a number compares false with every key, which would search past the last one.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time now lies strictly between the first and last key, so upper is neither begin nor end and
    // the key before it exists. With keys at 0, 1, 1 and 2, time 1 starts from the second key at
    // 1, so the value jumps there.
    auto upper = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *upper;
    const Keyframe& a = *(upper - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Holds the left value until the next key; an infinite tangent in the sum below would give
    // infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // The cubic runs on s from 0 to 1 while tangents are per unit of time, hence the factor span
    // on them. Keys (0, 0) and (2, 10) with flat tangents give s = 0.25 and 0.15625 * 10 = 1.5625
    // at time 0.5.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
