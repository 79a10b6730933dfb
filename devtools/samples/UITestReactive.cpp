/*
 * Connects the panel's widgets to reactive streams whenever the panel is initialised, and keeps
 * the handles together so one Dispose ends them. A widget whose reference resolves to null is
 * skipped, and the others still work.
 */
#include "devtools/samples/UITestReactive.h"

#include "devtools/samples/reactive/UiStreams.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"

void UITestReactive::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("button", button);
    fields.ReadRef("input", input);
    fields.ReadRef("text", text);
    fields.ReadRef("toggle", toggle);
    fields.ReadRef("image", image);
}

void UITestReactive::InitUI(const UIDataPtr& data) {
    (void)data;
    // Ends the listeners of an earlier InitUI first; otherwise a second call would log each click
    // twice.
    mSubscriptions.Dispose();
    if (engine::Button* pressed = button.Get()) {
        mSubscriptions.Add(rx::OnClickAsObservable(pressed).Subscribe([](const rx::Unit&) { Log::I("按下按钮"); }));
    }
    if (engine::InputField* field = input.Get()) {
        // Since empty values are dropped, clearing the field leaves the last non-empty text on
        // display.
        auto typed = rx::OnValueChangedAsObservable(field).Where([](const std::string& value) { return !value.empty(); });
        mSubscriptions.Add(rx::SubscribeToText(typed, text.Get()));
    }
    if (engine::Toggle* switcher = toggle.Get()) {
        mSubscriptions.Add(rx::SubscribeToInteractable(rx::OnValueChangedAsObservable(switcher), button.Get()));
    }
}

void UITestReactive::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)eventId;
    (void)param;
    Log::E("[ UITestReactive:] ProcessMsg is not implemented");
}
