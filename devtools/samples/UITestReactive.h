#pragma once
// The reactive sample's panel: its button logs "按下按钮", its input field's
// non-empty values are copied into its text, its toggle decides whether the
// button can be pressed, and its image shows the downloaded sample picture.
//
// Template fields: "button", "input", "text", "toggle", "image".
#include "devtools/samples/reactive/Disposable.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/panel/UIPanel.h"

class UITestReactive : public UIPanel {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RawImage> image;

    UITestReactive() = default;
    // A copy takes the widgets; its subscriptions start empty.
    UITestReactive(const UITestReactive& other)
        : UIPanel(other), button(other.button), input(other.input), text(other.text), toggle(other.toggle),
          image(other.image) {}

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void ClearUIComponents() override { mSubscriptions.Dispose(); }
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    rx::CompositeDisposable mSubscriptions;
};
