/*
 * Turns two scene events into alpha tweens on one image, moving phase_ from Idle through
 * FadingOut, WaitingForScene and FadingIn back to Idle. The payload of the first event carries the
 * action that runs once the image is opaque; the image then stays up until ChangeScene starts the
 * clearing. Both directions share tween_, so a new fade kills the tween before it. The static
 * Fading is what the tap gate reads, so a path that ends a fade has to reset it.
 */
#include "core/scenes/FadeCtrl.h"

#include <functional>

#include "core/game/GameManager.h"
#include "core/tables/models/EventCutSceneModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 0.3f;

}  // namespace

void FadeCtrl::Deserialize(const engine::ComponentFields& fields) { fields.ReadRef("fadeImage", fadeImage); }

void FadeCtrl::Awake() {
    KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene, OnEvent::Bind(this, &FadeCtrl::OnChangeScene));
    KEventSystem::RegisterEvent(GameSystemEvents::PreChangeScene, OnEvent::Bind(this, &FadeCtrl::OnPreChangeScene));
}

void FadeCtrl::OnDestroy() {
    KEventSystem::UnRegisterEvent(GameSystemEvents::ChangeScene, OnEvent::Bind(this, &FadeCtrl::OnChangeScene));
    KEventSystem::UnRegisterEvent(GameSystemEvents::PreChangeScene, OnEvent::Bind(this, &FadeCtrl::OnPreChangeScene));
    if (tween_) tween_->Kill();
    // A fade cut short by the canvas going away must not leave scene taps blocked.
    if (phase_ != Phase::Idle) Fading = false;
}

engine::Color FadeCtrl::ChooseColour(const engine::Payload& payload) {
    // Only a payload of exactly two items can lead to white; with one item the result is black and
    // SpecialEvent stays as it was. An empty pick also gives black, but by then SpecialEvent has
    // been emptied.
    if (payload.size() == 2) {
        GameManager* manager = GameManager::Instance();
        if (manager && manager->GameInfo && manager->GameInfo->VState != 1 && !manager->SpecialEvent.empty()) {
            manager->SpecialEvent = EventCutSceneModel::Instance().GetRandomEvent();
            return manager->SpecialEvent.empty() ? engine::Color::Black() : engine::Color::White();
        }
    }
    return engine::Color::Black();
}

void FadeCtrl::SetAlpha(float alpha) {
    if (engine::Image* image = fadeImage.Get()) image->SetAlpha(alpha);
}

void FadeCtrl::OnPreChangeScene(int key, const engine::Payload& payload) {
    (void)key;
    if (phase_ == Phase::FadingOut || phase_ == Phase::WaitingForScene) {
        // Two changes half-way through one another would run both actions
        // under one fade; the first one wins.
        Log::W("OnPreChangeScene ignored: a change of place is already under way");
        return;
    }
    StartFadeOut(payload);
}

void FadeCtrl::StartFadeOut(const engine::Payload& payload) {
    if (tween_) tween_->Kill();
    // Without an image the tween still runs for its full time, because SetAlpha and the getter
    // both cope with null, so the action is still reached.
    engine::Image* image = fadeImage.Get();
    const engine::Color colour = ChooseColour(payload);
    if (image) {
        image->SetColor(colour);
        image->SetEnabled(true);
    }
    Fading = true;
    phase_ = Phase::FadingOut;
    Log::I("OnPreChangeScene 1");
    // The fade restarts from clear even if it interrupts a fade-in, for example one that had
    // reached 0.4.
    SetAlpha(0.0f);
    std::function<void()> action;
    // The action is copied because the payload is only borrowed for this call, while the tween
    // completes half a second later.
    if (const auto* held = engine::PayloadPtr<std::function<void()>>(payload, 0)) action = *held;
    engine::Ref<FadeCtrl> self(this);
    tween_ = engine::Tweens::To<float>([self] { return self ? self->fadeImage ? self->fadeImage->alpha() : 0.0f : 0.0f; },
                                       [self](const float& alpha) {
                                           if (self) self->SetAlpha(alpha);
                                       },
                                       1.0f, kFadeSeconds);
    tween_->SetTarget(this);
    tween_->OnComplete([self, action] {
        if (!self) return;
        // The phase is set before the action runs: an action that sends ChangeScene at once moves
        // it to FadingIn, and a later assignment here would overwrite that.
        self->phase_ = Phase::WaitingForScene;
        Log::I("OnPreChangeScene 2");
        if (action) action();
    });
}

void FadeCtrl::OnChangeScene(int key, const engine::Payload& payload) {
    (void)key, (void)payload;
    if (tween_) tween_->Kill();
    Log::I("OnChangeScene 1");
    SetAlpha(1.0f);
    phase_ = Phase::FadingIn;
    engine::Ref<FadeCtrl> self(this);
    tween_ = engine::Tweens::To<float>([self] { return self ? self->fadeImage ? self->fadeImage->alpha() : 1.0f : 1.0f; },
                                       [self](const float& alpha) {
                                           if (self) self->SetAlpha(alpha);
                                       },
                                       0.0f, kFadeSeconds);
    // Taps come back 0.8 s after ChangeScene: 0.3 s of hold plus 0.5 s of clearing.
    tween_->SetDelay(kHoldSeconds);
    tween_->SetTarget(this);
    tween_->OnComplete([self] {
        if (!self) return;
        Log::I("OnChangeScene 2");
        if (engine::Image* image = self->fadeImage.Get()) image->SetEnabled(false);
        self->phase_ = Phase::Idle;
        Fading = false;
    });
}
