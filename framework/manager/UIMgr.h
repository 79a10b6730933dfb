/*
 * Gives callers two ways to point at a panel: the templates use the type's short name as the key,
 * the plain overloads take a name or a pointer. Both hand the work to KUIManager and keep no state
 * here.
 */
#pragma once
// The static facade every subsystem opens, finds, hides and closes panels
// through, by panel type. Opening a panel that is already visible changes
// nothing and does not deliver the new data.
#include <string>
#include <string_view>

#include "framework/manager/KUIManager.h"

class UIMgr {
public:
    // The manager converts the panel with dynamic_cast, so null means there is no manager, the
    // open failed, or the panel under that short name is not a T. Short names drop the scope:
    // a::Main and b::Main would share the key Main.
    template <class T>
    static T* OpenPanel(UILevel level = UILevel::Level1, const UIDataPtr& data = nullptr,
                        std::string_view assetBundleName = {}, std::string_view prefabPath = {}, bool fade = true) {
        KUIManager* manager = KUIManager::Instance();
        return manager ? manager->OpenUI<T>(level, data, assetBundleName, prefabPath, fade) : nullptr;
    }
    template <class T>
    static T* GetPanel() {
        KUIManager* manager = KUIManager::Instance();
        return manager ? manager->GetUI<T>() : nullptr;
    }
    template <class T>
    static void HidePanel() {
        if (KUIManager* manager = KUIManager::Instance()) manager->HideUI<T>();
    }
    template <class T>
    static void ClosePanel() {
        if (KUIManager* manager = KUIManager::Instance()) manager->CloseUI<T>();
    }

    static UIPanel* OpenPanel(const std::string& name, UILevel level = UILevel::Level1, const UIDataPtr& data = nullptr,
                              std::string_view assetBundleName = {}, std::string_view prefabPath = {},
                              bool fade = true);
    static UIPanel* GetPanel(const std::string& name);
    // Null for a null pointer or a panel whose object is gone.
    static UIPanel* GetPanel(UIPanel* panel);
    static void HidePanel(const std::string& name);
    static void HidePanel(UIPanel* panel);
    static void ClosePanel(const std::string& name);
    static void ClosePanel(UIPanel* panel);
    static void HideLastPanel(UILevel level);
    static void CloseLastPanel(UILevel level);
    static void ShowLevel(UILevel level);
    static void HideLevel(UILevel level);
    static void HideAllPanelByLevel(UILevel level);
    static void SetResolution(int width, int height, float match);
};
