/*
 * Keeps a toggle's state, its mark and its group in step. Changes from clicks and code go through
 * Set, which may refuse to switch off, then lets the group clear the other members before showing
 * the mark and running listeners. Groups hold references to their members, added by SetGroup or
 * Start and removed on regrouping or destruction.
 */
#include "engine/ui/controls/Toggle.h"

#include <algorithm>

#include "engine/core/data/ComponentFields.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* owner = group_.Get();
    // The check applies only to an active toggle; an inactive one can be switched off even in a
    // strict group.
    if (owner && !value && isOn_ && !owner->allowSwitchOff() && IsActive()) {
        // The last one on in a strict group stays on.
        bool anotherOn = false;
        for (auto& ref : owner->toggles_) {
            if (Toggle* other = ref.Get(); other && other != this && other->isOn_) anotherOn = true;
        }
        if (!anotherOn) return;
    }
    isOn_ = value;
    // The others go off first: turning B on while A is on sends A's listeners false, then B's
    // listeners true.
    if (owner && isOn_) owner->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* mark = graphic_.Get()) mark->SetEnabled(isOn_);
}

void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = value;
    if (value) {
        value->Register(this);
        if (isOn_) value->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() {
    if (ToggleGroup* owner = group_.Get()) {
        owner->Register(this);
        // Settles toggles that begin on without running listeners: if two in a group do, the later
        // to start stays on.
        if (isOn_) owner->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* owner = group_.Get()) owner->Unregister(this);
}

void Toggle::Deserialize(const ComponentFields& fields) {
    Selectable::Deserialize(fields);
    isOn_ = fields.GetBool("isOn", isOn_);
    fields.ReadRef("graphic", graphic_);
    fields.ReadRef("group", group_);
}

void ToggleGroup::Register(Toggle* toggle) {
    // SetGroup and Start can both register the same toggle, so a repeat is ignored.
    for (auto& ref : toggles_) {
        if (ref.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, since a listener may regroup toggles and change toggles_ during the
    // loop.
    std::vector<Ref<Toggle>> others = toggles_;
    for (auto& ref : others) {
        Toggle* other = ref.Get();
        if (!other || other == toggle || !other->isOn_) continue;
        // Written directly, bypassing Set and its strict-group check.
        other->isOn_ = false;
        other->ShowGraphic();
        if (sendCallback) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff_;
    // Lifted for the loop, otherwise Set would keep the last active toggle on in a strict group.
    allowSwitchOff_ = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& ref : all) {
        if (Toggle* toggle = ref.Get()) toggle->Set(false, sendCallback);
    }
    allowSwitchOff_ = saved;
}

void ToggleGroup::Deserialize(const ComponentFields& fields) {
    allowSwitchOff_ = fields.GetBool("allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
