#pragma once
// The full-screen fade of every change of place. PreChangeScene fades to
// black (white before a special cut-scene) over 0.5 s and then runs its
// action; ChangeScene holds 0.3 s and clears the fade over 0.5 s.
// Fading is set from the start of the fade-out to the end of the fade-in;
// scene taps are ignored meanwhile.
//
// A PreChangeScene that arrives while another one fades out, or while its
// action waits for the next place, is dropped with a warning: its action
// never runs and the change in progress completes untouched. (Queued, it
// would fade out again over the place just shown and wait for a ChangeScene
// that never comes.) One that arrives while the fade clears starts at once.
// Template fields: "fadeImage" (reference to the full-screen Image).
#include "engine/core/math/Color.h"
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
    void OnPreChangeScene(int key, const engine::Payload& payload);
    void OnChangeScene(int key, const engine::Payload& payload);

    // The fade's colour for a PreChangeScene payload; may replace the game
    // manager's special event by a fresh cut-scene pick (white when one is picked).
    static engine::Color ChooseColour(const engine::Payload& payload);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, FadingOut, WaitingForScene, FadingIn };

    void StartFadeOut(const engine::Payload& payload);
    void SetAlpha(float alpha);

    Phase phase_ = Phase::Idle;
    engine::TweenPtr tween_;
};
