/*
 * Waits, gathers the positions of the path points, and tweens the object along them while its
 * animator plays the flying state. OnEnable starts the delayed route and CalledByEditor the direct
 * one; both end in Fly, which sets IsOutSide so that enabling the object again does not start
 * another flight.
 */
#include "devtools/testbehaviours/TestFly.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"

void TestFly::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    fields.ReadRefList("飞行轨迹", 飞行轨迹);
    fields.ReadRef("飞行方向", 飞行方向);
    飞行动画曲线 = fields.GetCurve("飞行动画曲线", 飞行动画曲线);
    fields.ReadRef("动画状态机", 动画状态机);
    延迟 = fields.GetFloat("延迟", 延迟);
    animName = fields.GetStringList("animName");
    待机动画名称 = fields.GetString("待机动画名称", 待机动画名称);
    飞动画名称 = fields.GetString("飞动画名称", 飞动画名称);
}

void TestFly::VisitReferences(engine::ReferenceVisitor& visitor) {
    engine::Component::VisitReferences(visitor);
    visitor(飞行轨迹);
}

void TestFly::Start() { Play(待机动画名称); }

void TestFly::OnEnable() {
    if (!IsOutSide) StartCoroutine(FlyLater());
}

void TestFly::CalledByEditor() {
    // Stops a flight still waiting in its delay, which would otherwise start a second one after
    // this.
    StopAllCoroutines();
    StartCoroutine(Fly());
}

engine::Routine TestFly::FlyLater() {
    co_await engine::WaitForSeconds{1.0};
    co_await Fly();
}

engine::Routine TestFly::Fly() {
    co_await engine::WaitForSeconds{延迟};
    std::vector<engine::Vector3> points;
    for (const auto& point : 飞行轨迹) {
        if (const engine::Transform* place = point.Get()) points.push_back(place->position());
    }
    if (!points.empty()) transform()->SetPosition(points.front());
    if (const engine::Transform* direction = 飞行方向.Get()) transform()->SetRotation(direction->rotation());
    // A tween from an earlier run outlives its routine, so it is killed here; two would both move
    // the same transform.
    if (flyTween && flyTween->IsActive()) flyTween->Kill();
    flyTween = engine::Tweens::Path(transform(), points, 1.0f);
    if (!飞行动画曲线.empty()) flyTween->SetEase(飞行动画曲线);
    Play(飞动画名称);
    IsOutSide = true;
}

void TestFly::Play(const std::string& state) {
    if (engine::Animator* animator = 动画状态机.Get(); animator && !state.empty()) animator->Play(state);
}
