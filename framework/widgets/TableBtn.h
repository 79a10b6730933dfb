#pragma once
// A tab's button with three looks: active, inactive and invalid. While
// active it may refuse presses (SwitchInteractable) or hide (SwitchActive).
// Template fields: "button", "activeGo", "deactiveGo", "invalidGo"
// (references), "SwitchInteractable", "SwitchActive".
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"

class TableBtn : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> activeGo;
    engine::Ref<engine::GameObject> deactiveGo;
    engine::Ref<engine::GameObject> invalidGo;
    bool SwitchInteractable = true;
    bool SwitchActive = false;

    void SetTable(bool active);
    void SetInvalid(bool invalid);
    bool IsActive() const { return _Actived; }
    bool IsInvalid() const { return _Invalid; }
    void InitTable() { SetTable(false); }

    void Deserialize(const engine::ComponentFields& fields) override;

private:
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    bool _Invalid = false;
    bool _Actived = true;
};
