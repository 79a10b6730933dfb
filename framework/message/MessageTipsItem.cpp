/*
 * Plays the fade of one toast line. Show sets the text, ends any earlier fade, makes the line
 * opaque and starts a delayed tween on its canvas group, whose completion runs the caller's
 * callback.
 */
#include "framework/message/MessageTipsItem.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"

MessageTipsItem::~MessageTipsItem() { StopTween(); }

void MessageTipsItem::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("content", content);
    fields.ReadRef("canvasGroup", canvasGroup);
}

void MessageTipsItem::SetAlpha(float alpha) {
    if (!canvasGroup && gameObject()) canvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

void MessageTipsItem::StopTween() {
    if (!tween) return;
    // The tween is moved out first, so the field is already empty while Kill runs.
    engine::TweenPtr running = std::move(tween);
    running->Kill();
}

void MessageTipsItem::Show(const std::string& text, std::function<void()> onFinished) {
    if (content) content->SetText(text);
    StopTween();
    SetAlpha(1.0f);
    const engine::Ref<engine::CanvasGroup> group(canvasGroup);
    tween = engine::Tweens::To<float>([group] { return group ? group->alpha() : 0.0f; },
                                      [group](const float& alpha) {
                                          if (group) group->SetAlpha(alpha);
                                      },
                                      0.0f, kFadeSeconds);
    tween->SetDelay(kHoldSeconds);
    // Real time keeps toasts going when the game's time scale is 0; hold and fade together take
    // 0.7 + 0.3 = 1 second.
    tween->SetIgnoreTimeScale(true);
    // The line's object going away ends the fade without finishing it.
    tween->SetTarget(gameObject());
    tween->OnComplete(std::move(onFinished));
}
