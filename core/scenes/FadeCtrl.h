#pragma once
// The full-screen fade of every change of place. PreChangeScene fades to
// black (white before a special cut-scene) over 0.5 s and then runs its
// action; ChangeScene holds 0.3 s and clears the fade over 0.5 s.
// Fading is set from the start of the fade-out to the end of the fade-in;
// scene taps are ignored meanwhile.
//
// A PreChangeScene that arrives while a change is under way (Fading) is
// dropped with a warning: its action never runs, and the change in progress
// completes untouched. Queueing it would fade out again for a place that is
// already showing, and wait for a ChangeScene that never comes.
// Template fields: "fadeImage" (reference to the full-screen Image).
#include "engine/core/object/GameObject.h"
#include "engine/core/tween/Tween.h"
#include "engine/core/util/Payload.h"
#include "engine/ui/graphics/Image.h"
#include "framework/events/OnEvent.h"

class FadeCtrl : public engine::Component {
public:
    static inline bool Fading = false;

    engine::Ref<engine::Image> fadeImage;

    void Deserialize(const engine::ComponentFields& fields) override;

    // Event handlers (registered while the component lives).
    void OnPreChangeScene(const engine::Payload& payload);
    void OnChangeScene(const engine::Payload& payload);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, FadingOut, WaitingForScene, FadingIn };

    void StartFadeOut(const engine::Payload& payload);
    void FinishFadeIn();
    void SetAlpha(float alpha);
    OnEvent PreHandler();
    OnEvent ChangeHandler();

    Phase phase_ = Phase::Idle;
    engine::TweenPtr tween_;
};
