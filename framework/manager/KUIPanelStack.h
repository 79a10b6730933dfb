#pragma once
// Every panel shown through the manager, per level, in the order it was
// first shown. For the controlled level (Level1, the full screens) showing a
// panel hides the one that was visible, and taking a panel off shows the one
// that is then last again.
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "framework/singleton/SingletonProperty.h"

class UIPanel;

class KUIPanelStack {
public:
    static KUIPanelStack* Instance() { return SingletonProperty<KUIPanelStack>::Instance(); }
    static KUIPanelStack* Existing() { return SingletonProperty<KUIPanelStack>::Existing(); }

    void OnSingletonInit();

    void OnShowUI(int level, UIPanel* panel, const std::string& name);
    void OnHideUI(const std::string& name, UIPanel* panel);
    void RemoveUI(const std::string& name, UIPanel* panel);
    bool Push(int level, UIPanel* panel);
    bool Push(int level, UIPanel* panel, const std::string& name);
    UIPanel* GetLastUI(int level);
    // -1 when the name is not stacked.
    int GetUILevel(const std::string& name) const;
    int LevelCount(int level);
    void CloseLastUI(int level);
    // The panels of a level in stack order (bottom first).
    std::vector<UIPanel*> Panels(int level);
    // Forgets a panel that is gone without being hidden or closed through the manager.
    void Forget(const std::string& name, UIPanel* panel);
    void ClearStack();
    // Empties the stack and drops the instance (a restart).
    static void UnInit();

    bool IsControlled(int level) const;
    const std::vector<int>& ControlLevel() const { return mControlLevel; }

private:
    friend class ::SingletonCreator;
    KUIPanelStack() = default;

    using PanelList = std::vector<engine::Ref<UIPanel>>;
    PanelList* ListOf(int level);
    void Prune(PanelList& list);
    // Takes the panel off its level and shows the new last one of a controlled level.
    void TakeOff(const std::string& name, UIPanel* panel);

    std::vector<int> mControlLevel;
    std::map<int, PanelList> mAllStack;
    std::map<std::string, int> mAllUIStackSite;
};
