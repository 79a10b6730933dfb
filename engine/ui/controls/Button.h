#pragma once
// A control whose click runs its listeners in the order they were added, while
// it is active and interactable. Listeners have identity: the game removes a
// handler before adding it, which leaves exactly one.
//   button->onClick.RemoveListener(Delegate<void()>::Bind(this, &MainPanel::OnMakeBtnClick));
//   button->onClick.AddListener(Delegate<void()>::Bind(this, &MainPanel::OnMakeBtnClick));
#include "engine/ui/controls/ListenerList.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    using ClickListener = Delegate<void()>;

    ListenerList<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, for code and tests that press the button without a pointer.
    void Press();
};

}  // namespace engine
