#pragma once
// An on/off control: a click flips it; its value-changed listeners run only
// when the value really changes. The graphic (a check mark) is shown while
// on. In a group, turning one on turns the others off; unless the group
// allows switching off, a click on the one that is on leaves it on.
// Template fields: those of Selectable, "isOn", "graphic" and "group" (references).
#include "engine/ui/controls/ListenerList.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    using ValueListener = Delegate<void(bool)>;

    ListenerList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Deserialize(const ComponentFields& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic() const;

    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    // A copy starts with no members: its toggles join it as they start.
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff_(other.allowSwitchOff_) {}

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Deserialize(const ComponentFields& fields) override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
