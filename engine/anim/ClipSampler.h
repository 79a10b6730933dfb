#pragma once
// One clip bound to the objects below one root: the targets are looked up
// once, and every sample writes each animated transform once. Targets that
// are missing are reported when bound and skipped; targets destroyed later
// are skipped.
#include <memory>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/object/GameObject.h"

namespace engine {

class ClipSampler {
public:
    ClipSampler(AnimationClipPtr clip, Transform* root);

    // Writes every property at the clip time (curves hold their end values outside their keys).
    void Sample(float time) const;
    const AnimationClipPtr& clip() const { return clip_; }

private:
    enum class Channel { Position, Euler, Scale };
    struct TransformCurve {
        Channel channel;
        int axis;
        const AnimationCurve* curve;
    };
    struct TransformTarget {
        Ref<Transform> target;
        std::vector<TransformCurve> curves;
        bool hasPosition = false;
        bool hasEuler = false;
        bool hasScale = false;
    };
    struct ComponentTarget {
        Ref<Component> target;
        const AnimatedProperties::Setter* setter;
        const AnimationCurve* curve;
    };

    AnimationClipPtr clip_;
    std::vector<TransformTarget> transforms_;
    std::vector<ComponentTarget> components_;
};

}  // namespace engine
