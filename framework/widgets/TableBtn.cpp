/*
 * Switches a tab button between its looks by turning objects on and off. SetTable records the
 * active state and SetInvalid the invalid one; invalid wins, and the recorded active state picks
 * the look again once the invalid mark is lifted.
 */
#include "framework/widgets/TableBtn.h"

#include "engine/core/data/ComponentFields.h"

void TableBtn::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

void TableBtn::SetTable(bool active) {
    _Actived = active;
    // An invalid tab leaves early, so the button's interactable and visible state stay as they
    // were.
    if (_Invalid) {
        SetShown(invalidGo, true);
        SetShown(activeGo, false);
        SetShown(deactiveGo, false);
        return;
    }
    SetShown(activeGo, active);
    SetShown(deactiveGo, !active);
    if (SwitchInteractable) {
        if (engine::Button* target = button.Get()) target->SetInteractable(!active);
    }
    if (SwitchActive) {
        if (engine::Button* target = button.Get()) target->gameObject()->SetActive(!active);
    }
}

void TableBtn::SetInvalid(bool invalid) {
    _Invalid = invalid;
    if (invalid) {
        SetShown(invalidGo, true);
        SetShown(activeGo, false);
        SetShown(deactiveGo, false);
        return;
    }
    SetShown(invalidGo, false);
    SetShown(activeGo, _Actived);
    SetShown(deactiveGo, !_Actived);
}

void TableBtn::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("button", button);
    fields.ReadRef("activeGo", activeGo);
    fields.ReadRef("deactiveGo", deactiveGo);
    fields.ReadRef("invalidGo", invalidGo);
    // The present value is passed as the fallback, so the header's default holds when the field is
    // absent.
    SwitchInteractable = fields.GetBool("SwitchInteractable", SwitchInteractable);
    SwitchActive = fields.GetBool("SwitchActive", SwitchActive);
}
