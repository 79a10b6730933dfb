/*
 * Binds a clip's curves to live objects once, then applies them at a given time. The constructor
 * splits the curves in two: those for transforms are parsed into a channel and an axis and grouped
 * by target, the rest are paired with a component and a setter from AnimatedProperties. Sample
 * walks both lists, evaluates the curves and writes the results. Curves are kept as pointers into
 * the clip, so clip_ has to stay held as long as the lists are used.
 */
#include "engine/anim/ClipSampler.h"

#include <algorithm>
#include <optional>

#include "engine/base/LogSink.h"

namespace engine {
namespace {

// The channel number is cast straight to ClipSampler::Channel, so the two have to keep the same
// order.
struct ParsedProperty {
    int channel;  // 0 position, 1 euler, 2 scale
    int axis;
};

std::optional<ParsedProperty> ParseTransformProperty(std::string_view property) {
    const std::size_t dot = property.rfind('.');
    // Exactly one character may follow the last dot: "localPosition.y" has its dot at 13 and a
    // size of 15, and gives channel 0, axis 1.
    if (dot == std::string_view::npos || dot + 2 != property.size()) return std::nullopt;
    const std::string_view channel = property.substr(0, dot);
    const char axis = property[dot + 1];
    if (axis < 'x' || axis > 'z') return std::nullopt;
    int index;
    if (channel == "localPosition") index = 0;
    else if (channel == "localEulerAngles") index = 1;
    else if (channel == "localScale") index = 2;
    else return std::nullopt;
    return ParsedProperty{index, axis - 'x'};
}

void SetAxis(Vector3& vector, int axis, float value) {
    if (axis == 0) vector.x = value;
    else if (axis == 1) vector.y = value;
    else vector.z = value;
}

}  // namespace

ClipSampler::ClipSampler(AnimationClipPtr clip, Transform* root) : clip_(std::move(clip)) {
    // Without a clip or a root both lists stay empty and Sample does nothing.
    if (!clip_ || !root) return;
    auto report = [&](const AnimatedCurve& animated, const std::string& why) {
        LogSink::Write(LogSeverity::Warning, "Clip " + clip_->name() + " on " + root->name() + ": " + why +
                                                 " (path '" + animated.path + "', property '" + animated.property +
                                                 "')");
    };
    for (const AnimatedCurve& animated : clip_->curves()) {
        Transform* target = animated.path.empty() ? root : root->Find(animated.path);
        if (!target) {
            report(animated, "no object at the path");
            continue;
        }
        if (animated.component.empty() || animated.component == "Transform") {
            std::optional<ParsedProperty> parsed = ParseTransformProperty(animated.property);
            if (!parsed) {
                report(animated, "not a transform property");
                continue;
            }
            // Curves for the same transform share one entry, so that Sample reads and writes it
            // once however many axes move.
            auto it = std::find_if(transforms_.begin(), transforms_.end(),
                                   [target](const TransformTarget& t) { return t.target.Get() == target; });
            if (it == transforms_.end()) {
                transforms_.push_back(TransformTarget{target, {}});
                it = transforms_.end() - 1;
            }
            const auto channel = static_cast<Channel>(parsed->channel);
            it->curves.push_back({channel, parsed->axis, &animated.curve});
            it->hasPosition |= channel == Channel::Position;
            it->hasEuler |= channel == Channel::Euler;
            it->hasScale |= channel == Channel::Scale;
            continue;
        }
        const AnimatedProperties::Setter* setter = AnimatedProperties::Find(animated.component, animated.property);
        Component* component = target->gameObject()->GetComponentByTypeName(animated.component);
        // Both lookups have to succeed; when both fail, only the property is reported.
        if (!setter || !component) {
            report(animated, !setter ? "property not animatable" : "no such component");
            continue;
        }
        components_.push_back({component, setter, &animated.curve});
    }
}

void ClipSampler::Sample(float time) const {
    for (const TransformTarget& entry : transforms_) {
        Transform* target = entry.target.Get();
        if (!target) continue;
        // Starting from the current values leaves unanimated axes alone: with a curve for y only,
        // x and z are written back as read. Where two curves drive the same axis, the later one in
        // the clip wins.
        Vector3 position = target->localPosition();
        Vector3 euler = entry.hasEuler ? target->localEulerAngles() : Vector3{};
        Vector3 scale = target->localScale();
        for (const TransformCurve& curve : entry.curves) {
            const float value = curve.curve->Evaluate(time);
            if (curve.channel == Channel::Position) SetAxis(position, curve.axis, value);
            else if (curve.channel == Channel::Euler) SetAxis(euler, curve.axis, value);
            else SetAxis(scale, curve.axis, value);
        }
        if (entry.hasPosition) target->SetLocalPosition(position);
        if (entry.hasEuler) target->SetLocalEulerAngles(euler);
        if (entry.hasScale) target->SetLocalScale(scale);
    }
    for (const ComponentTarget& entry : components_) {
        if (Component* target = entry.target.Get()) (*entry.setter)(*target, entry.curve->Evaluate(time));
    }
}

}  // namespace engine
