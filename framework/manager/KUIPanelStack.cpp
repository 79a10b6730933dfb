/*
 * Keeps one list of panels per level, in the order they were first pushed, and a map from name to
 * level that tells a take-off where to look. Showing goes through OnShowUI, which on a controlled
 * level hides the other active panels before pushing; hiding and removing both end in TakeOff,
 * which can bring another panel back. The entries are engine::Ref, so one whose object is gone
 * reads as empty and is pruned before a list is used.
 */
#include "framework/manager/KUIPanelStack.h"

#include <algorithm>

#include "framework/layer/UILevel.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/PanelText.h"
#include "framework/panel/UIPanel.h"

void KUIPanelStack::OnSingletonInit() {
    mControlLevel = {static_cast<int>(UILevel::Level1)};
    Log::I("KUIPanelStack init");
}

bool KUIPanelStack::IsControlled(int level) const {
    return std::find(mControlLevel.begin(), mControlLevel.end(), level) != mControlLevel.end();
}

KUIPanelStack::PanelList* KUIPanelStack::ListOf(int level) {
    auto found = mAllStack.find(level);
    if (found == mAllStack.end()) return nullptr;
    Prune(found->second);
    return &found->second;
}

void KUIPanelStack::Prune(PanelList& list) { std::erase_if(list, [](const auto& entry) { return !entry; }); }

void KUIPanelStack::OnShowUI(int level, UIPanel* panel, const std::string& name) {
    if (!panel) return;
    Log::I("ShowUI : " + PanelText(panel));
    if (IsControlled(level)) {
        if (PanelList* list = ListOf(level)) {
            // Every other visible screen of the level goes, not merely the last one in the list: after
            // "A, B, A" the last is B, which is hidden already, while A is the one on screen.
            const PanelList snapshot = *list;
            // The loop runs over a copy, so a Hide that leads back into this class and changes the
            // list cannot break the iteration.
            for (const auto& entry : snapshot) {
                UIPanel* other = entry.Get();
                if (!other || other == panel || !other->gameObject()->activeSelf()) continue;
                other->Hide();
            }
        }
    }
    Push(level, panel, name);
}

bool KUIPanelStack::Push(int level, UIPanel* panel) { return panel && Push(level, panel, panel->name()); }

// A panel already in the level's list keeps its place and the call returns false: pushing A, B, A
// leaves A, B. A new one goes to the end and its name is recorded for TakeOff.
bool KUIPanelStack::Push(int level, UIPanel* panel, const std::string& name) {
    if (!panel) return false;
    PanelList& list = mAllStack[level];
    Prune(list);
    if (std::any_of(list.begin(), list.end(), [panel](const auto& entry) { return entry.Get() == panel; })) {
        return false;
    }
    list.emplace_back(panel);
    mAllUIStackSite[name] = level;
    return true;
}

// A name without a recorded level ends the call early, so removing a panel that was already taken
// off shows nothing a second time. With A, B stacked on Level1, taking B off leaves A last and
// shows it; on an uncontrolled level, or once the list is empty, nothing is shown.
void KUIPanelStack::TakeOff(const std::string& name, UIPanel* panel) {
    auto site = mAllUIStackSite.find(name);
    if (site == mAllUIStackSite.end()) return;
    const int level = site->second;
    PanelList* list = ListOf(level);
    if (!list) return;
    std::erase_if(*list, [panel](const auto& entry) { return entry.Get() == panel; });
    mAllUIStackSite.erase(site);
    if (!IsControlled(level) || list->empty()) return;
    if (UIPanel* last = list->back().Get()) last->Show(nullptr, true);
}

void KUIPanelStack::OnHideUI(const std::string& name, UIPanel* panel) {
    Log::I("HideUI : " + PanelText(panel));
    TakeOff(name, panel);
}

void KUIPanelStack::RemoveUI(const std::string& name, UIPanel* panel) {
    Log::I(PanelText(panel));
    TakeOff(name, panel);
}

UIPanel* KUIPanelStack::GetLastUI(int level) {
    PanelList* list = ListOf(level);
    return list && !list->empty() ? list->back().Get() : nullptr;
}

int KUIPanelStack::GetUILevel(const std::string& name) const {
    auto found = mAllUIStackSite.find(name);
    return found == mAllUIStackSite.end() ? -1 : found->second;
}

int KUIPanelStack::LevelCount(int level) {
    PanelList* list = ListOf(level);
    return list ? static_cast<int>(list->size()) : 0;
}

std::vector<UIPanel*> KUIPanelStack::Panels(int level) {
    std::vector<UIPanel*> panels;
    if (PanelList* list = ListOf(level)) {
        for (const auto& entry : *list) panels.push_back(entry.Get());
    }
    return panels;
}

void KUIPanelStack::CloseLastUI(int level) {
    UIPanel* last = GetLastUI(level);
    if (!last) return;
    if (KUIManager* manager = KUIManager::Existing()) manager->CloseUI(last->name());
}

// Searches every level rather than the recorded one and, unlike TakeOff, shows no other panel
// afterwards.
void KUIPanelStack::Forget(const std::string& name, UIPanel* panel) {
    for (auto& [level, list] : mAllStack) {
        std::erase_if(list, [panel](const auto& entry) { return !entry || entry.Get() == panel; });
    }
    mAllUIStackSite.erase(name);
}

void KUIPanelStack::ClearStack() {
    mAllStack.clear();
    mAllUIStackSite.clear();
}

void KUIPanelStack::UnInit() {
    if (KUIPanelStack* stack = Existing()) stack->ClearStack();
    SingletonProperty<KUIPanelStack>::Dispose();
}
