/*
 * Passes each call on through KUIManager::Instance, which makes the canvas root on first use, so
 * even a hide or a level call can create it. When there is no manager, opens and lookups return
 * null and the other calls do nothing.
 */
#include "framework/manager/UIMgr.h"

#include "framework/manager/KUIPanelStack.h"

UIPanel* UIMgr::OpenPanel(const std::string& name, UILevel level, const UIDataPtr& data,
                          std::string_view assetBundleName, std::string_view prefabPath, bool fade) {
    KUIManager* manager = KUIManager::Instance();
    return manager ? manager->OpenUI(name, level, data, assetBundleName, prefabPath, fade) : nullptr;
}

UIPanel* UIMgr::GetPanel(const std::string& name) {
    KUIManager* manager = KUIManager::Instance();
    return manager ? manager->GetUI(name) : nullptr;
}

// Goes by the object's name, so the result is the panel registered under that name, not
// necessarily the one passed in. The Ref is tested first so that name() is not called on an object
// that is gone.
UIPanel* UIMgr::GetPanel(UIPanel* panel) {
    KUIManager* manager = KUIManager::Instance();
    if (!manager || !panel) return nullptr;
    const engine::Ref<UIPanel> alive(panel);
    return alive ? manager->GetUI(alive->name()) : nullptr;
}

void UIMgr::HidePanel(const std::string& name) {
    if (KUIManager* manager = KUIManager::Instance()) manager->HideUI(name);
}

void UIMgr::HidePanel(UIPanel* panel) {
    if (KUIManager* manager = KUIManager::Instance()) manager->HideUI(panel);
}

void UIMgr::ClosePanel(const std::string& name) {
    if (KUIManager* manager = KUIManager::Instance()) manager->CloseUI(name);
}

void UIMgr::ClosePanel(UIPanel* panel) {
    if (KUIManager* manager = KUIManager::Instance()) manager->CloseUI(panel);
}

void UIMgr::HideLastPanel(UILevel level) {
    KUIManager* manager = KUIManager::Instance();
    if (!manager) return;
    if (UIPanel* last = manager->GetLastPanel(level)) manager->HideUI(last);
}

// The stack picks the panel and asks the manager to close it. Existing makes no stack, so without
// one there is nothing to close.
void UIMgr::CloseLastPanel(UILevel level) {
    if (!KUIManager::Instance()) return;
    if (KUIPanelStack* stack = KUIPanelStack::Existing()) stack->CloseLastUI(static_cast<int>(level));
}

void UIMgr::ShowLevel(UILevel level) {
    if (KUIManager* manager = KUIManager::Instance()) manager->ShowLevel(level);
}

void UIMgr::HideLevel(UILevel level) {
    if (KUIManager* manager = KUIManager::Instance()) manager->HideLevel(level);
}

void UIMgr::HideAllPanelByLevel(UILevel level) {
    if (KUIManager* manager = KUIManager::Instance()) manager->HideAllPanelByLevel(level);
}

void UIMgr::SetResolution(int width, int height, float match) {
    if (KUIManager* manager = KUIManager::Instance()) manager->SetResolution(width, height, match);
}
