// Waiting for an animator state to play out.
#include "core/game/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/app/Time.h"
#include "framework/log/Log.h"

void GameManager::NormalPlayAndCallback(engine::Animator* animator, std::string stateName, float playTime,
                                        std::function<void()> callback) {
    StartCoroutine(AnimatorWait(engine::Ref<engine::Animator>(animator), std::move(stateName), playTime,
                                std::move(callback)));
}

engine::Routine GameManager::AnimatorWait(engine::Ref<engine::Animator> animator, std::string stateName,
                                          float playTime, std::function<void()> callback) {
    const double start = engine::Time::TimeAsDouble();
    const double realStart = engine::Time::RealtimeSinceStartup();
    co_await engine::NextFrame{};
    if (engine::Animator* target = animator.Get()) target->Play(stateName);

    // Real time when the state was last the current one.
    double lastSeen = realStart;
    for (;;) {
        bool done = false;
        engine::Animator* target = animator.Get();
        if (!target || !target->isActiveAndEnabled()) {
            done = true;
        } else {
            const engine::AnimatorStateInfo info = target->GetCurrentAnimatorStateInfo(0);
            if (info.IsName(stateName)) {
                lastSeen = engine::Time::RealtimeSinceStartup();
                done = info.normalizedTime >= 0.95f;
            }
        }
        if (!done && playTime != -1.0f && engine::Time::TimeAsDouble() - start > playTime) done = true;
        // A state that never comes, or that something else replaced before it
        // played out, must not keep the caller waiting for ever.
        if (!done && engine::Time::RealtimeSinceStartup() - lastSeen > kAnimatorWaitCapSeconds) {
            Log::W("The animator state {0} never played; its wait ends", stateName);
            done = true;
        }
        if (done) {
            if (callback) callback();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
