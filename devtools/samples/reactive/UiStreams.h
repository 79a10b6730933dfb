#pragma once
// The UI controls as streams. A subscription holds a listener on the control
// and takes it off when disposed (nothing to take off once the control is gone).
#include <string>

#include "devtools/samples/reactive/Observable.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Text.h"

namespace rx {

Observable<Unit> OnClickAsObservable(engine::Button* button);
// The current text at once, then every change.
Observable<std::string> OnValueChangedAsObservable(engine::InputField* input);
// The current state at once, then every change.
Observable<bool> OnValueChangedAsObservable(engine::Toggle* toggle);

Disposable SubscribeToText(const Observable<std::string>& source, engine::Text* text);
Disposable SubscribeToInteractable(const Observable<bool>& source, engine::Selectable* selectable);

}  // namespace rx
