#pragma once
// A test-scene flyer: idles when it starts, and once enabled waits a second
// and flies along its path points in one second, eased by its curve.
//
// Template fields: "飞行轨迹" (list of objects), "飞行方向" (object), "飞行动画曲线"
// (curve), "动画状态机" (animator), "延迟", "animName", "待机动画名称", "飞动画名称".
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/tween/AnimationCurve.h"
#include "engine/core/tween/Tween.h"

class TestFly : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> 飞行轨迹;
    engine::Ref<engine::Transform> 飞行方向;
    engine::AnimationCurve 飞行动画曲线;
    engine::Ref<engine::Animator> 动画状态机;
    float 延迟 = 0.0f;
    std::vector<std::string> animName;
    std::string 待机动画名称;
    std::string 飞动画名称;
    bool IsOutSide = false;
    engine::TweenPtr flyTween;

    // The editor's command: fly now.
    void CalledByEditor();

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine FlyLater();
    engine::Routine Fly();
    void Play(const std::string& state);
};
