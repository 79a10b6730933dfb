#pragma once
// One toast line: it shows its text, waits 0.7 s of real time and fades out
// over 0.3 s, then reports that it is done.
// Template fields: "content" (text), "canvasGroup" (references).
#include <functional>
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Text.h"

class MessageTipsItem : public engine::Component {
public:
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.3f;

    MessageTipsItem() = default;
    // A copy has no fade running.
    MessageTipsItem(const MessageTipsItem& other)
        : engine::Component(other), content(other.content), canvasGroup(other.canvasGroup) {}
    ~MessageTipsItem() override;

    engine::Ref<engine::Text> content;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::TweenPtr tween;

    void Show(const std::string& text, std::function<void()> onFinished);
    void SetAlpha(float alpha);
    void StopTween();

    void Deserialize(const engine::ComponentFields& fields) override;
};
