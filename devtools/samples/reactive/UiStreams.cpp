/*
 * Adapts control callbacks to streams and writes stream values back into controls. Creating a
 * stream attaches nothing; each Subscribe resolves the control, adds its own listener and returns
 * a handle that removes it. Controls are held through Ref and resolved again at each use, so a
 * handle or a writer can outlive its control.
 */
#include "devtools/samples/reactive/UiStreams.h"

#include "engine/core/object/Ref.h"
#include "engine/core/util/Delegate.h"

namespace rx {

Observable<Unit> OnClickAsObservable(engine::Button* button) {
    engine::Ref<engine::Button> target = button;
    return Observable<Unit>([target](Observable<Unit>::Observer observer) {
        engine::Button* control = target.Get();
        // With no control there is nothing to listen to, and the empty handle returned makes
        // Dispose do nothing.
        if (!control) return Disposable();
        // The same listener object is captured by the handle below, because removal has to name
        // the listener that was added.
        const engine::Button::ClickListener listener([observer] { observer(Unit{}); });
        control->onClick.AddListener(listener);
        return Disposable([target, listener] {
            if (engine::Button* alive = target.Get()) alive->onClick.RemoveListener(listener);
        });
    });
}

Observable<std::string> OnValueChangedAsObservable(engine::InputField* input) {
    engine::Ref<engine::InputField> target = input;
    return Observable<std::string>([target](Observable<std::string>::Observer observer) {
        engine::InputField* control = target.Get();
        if (!control) return Disposable();
        const engine::Delegate<void(const std::string&)> listener(
            [observer](const std::string& value) { observer(value); });
        control->onValueChanged.AddListener(listener);
        // This runs the observer before Subscribe has returned, so the observer must not count on
        // already having its handle.
        observer(control->text());
        return Disposable([target, listener] {
            if (engine::InputField* alive = target.Get()) alive->onValueChanged.RemoveListener(listener);
        });
    });
}

Observable<bool> OnValueChangedAsObservable(engine::Toggle* toggle) {
    engine::Ref<engine::Toggle> target = toggle;
    return Observable<bool>([target](Observable<bool>::Observer observer) {
        engine::Toggle* control = target.Get();
        if (!control) return Disposable();
        const engine::Toggle::ValueListener listener([observer](bool value) { observer(value); });
        control->onValueChanged.AddListener(listener);
        // Lets a bound control match the toggle from the start: if it is off,
        // SubscribeToInteractable disables its target immediately.
        observer(control->isOn());
        return Disposable([target, listener] {
            if (engine::Toggle* alive = target.Get()) alive->onValueChanged.RemoveListener(listener);
        });
    });
}

Disposable SubscribeToText(const Observable<std::string>& source, engine::Text* text) {
    engine::Ref<engine::Text> target = text;
    // Resolved for every value, so once the text is gone later values are dropped while the
    // subscription itself stays until disposed.
    return source.Subscribe([target](const std::string& value) {
        if (engine::Text* alive = target.Get()) alive->SetText(value);
    });
}

Disposable SubscribeToInteractable(const Observable<bool>& source, engine::Selectable* selectable) {
    engine::Ref<engine::Selectable> target = selectable;
    return source.Subscribe([target](const bool& value) {
        if (engine::Selectable* alive = target.Get()) alive->SetInteractable(value);
    });
}

}  // namespace rx
