#pragma once
// The panel manager on the canvas root "UIRoot": at most one panel per type,
// registered under the type's short name, made from its template on first
// open, placed on its level's root, initialised once, shown, parked when
// hidden and destroyed when closed. Draw order is sorted again once per
// frame phase after any change.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/core/util/TypeName.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "framework/layer/KLayerLogic.h"
#include "framework/layer/UILevel.h"
#include "framework/panel/IUIData.h"
#include "framework/panel/KMgrBehaviour.h"
#include "framework/panel/UIPanel.h"

class KUIManager : public KMgrBehaviour {
public:
    // Where panel templates stand among the built-in resources.
    static constexpr std::string_view kUITemplateFolder = "Resources/UI/";
    // The built-in resource of the canvas root.
    static constexpr std::string_view kRootTemplate = "UIRoot";

    KUIManager() = default;
    KUIManager(const KUIManager& other);

    // The canvas root's manager, made from the "UIRoot" template on first use.
    static KUIManager* Instance();
    // The stored manager, or null; never makes one.
    static KUIManager* Existing();
    // A restart: the stack and the layer lists are emptied and the canvas
    // root is destroyed at once with every panel on it. A restart's teardown
    // calls it at the frame's safe point (RestartRequest), never from inside
    // a panel's or a listener's call.
    static void UnInit();

    template <class T>
    T* OpenUI(UILevel level = UILevel::Level1, const UIDataPtr& data = nullptr, std::string_view assetBundleName = {},
              std::string_view prefabPath = {}, bool fade = true) {
        return dynamic_cast<T*>(OpenUI(ShortNameOf<T>(), level, data, assetBundleName, prefabPath, fade));
    }
    UIPanel* OpenUI(const std::string& name, UILevel level, const UIDataPtr& data, std::string_view assetBundleName,
                    std::string_view prefabPath, bool fade);

    UIPanel* GetUI(const std::string& name);
    template <class T>
    T* GetUI() {
        return dynamic_cast<T*>(GetUI(ShortNameOf<T>()));
    }
    void HideUI(const std::string& name);
    void HideUI(UIPanel* panel);
    template <class T>
    void HideUI() {
        HideUI(ShortNameOf<T>());
    }
    void CloseUI(const std::string& name);
    void CloseUI(UIPanel* panel);
    template <class T>
    void CloseUI() {
        CloseUI(ShortNameOf<T>());
    }
    void ShowUI(const std::string& name);
    template <class T>
    void ShowUI() {
        ShowUI(ShortNameOf<T>());
    }
    void CloseAllUI();

    // Visible panels of a level.
    int GetLevelCount(UILevel level) const;
    UIPanel* GetLastPanel(UILevel level);
    void ShowLevel(UILevel level);
    void HideLevel(UILevel level);
    void HideAllPanelByLevel(UILevel level);

    engine::Camera* UICamera() const { return mUICamera.Get(); }
    engine::Camera* GetUICamera() const { return mUICamera.Get(); }
    engine::Canvas* RootCanvas() const { return mCanvas.Get(); }
    engine::GraphicRaycaster* GlobalGraphicRaycaster() const { return mGraphicRaycaster.Get(); }
    void SetResolution(int width, int height, float match);
    void SetMatchOnWidthOrHeight(float match);
    KLayerLogic* LayerLogic() const { return mLayerLogic.Get(); }

    void ReSetLayerIndexDirty() { mReSetLayerIndexDirty = true; }
    bool IsLayerIndexDirty() const { return mReSetLayerIndexDirty; }
    void ReSortUILayer();

    // The short name of a type: the text after the last scope of its full name (cached).
    template <class T>
    const std::string& ShortNameOf() {
        return ShortNameOf(engine::FullTypeName<T>());
    }
    const std::string& ShortNameOf(const std::string& fullName);

    // A panel's object went away: it leaves the registry, the stack and the layer lists.
    void OnPanelDestroyed(UIPanel* panel);

    void OnSingletonInit();
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    int SetupMgrId() override;

private:
    UIPanel* CreateUI(const std::string& prefabPath, UILevel level, const UIDataPtr& data,
                      std::string_view assetBundleName, const std::string& name);
    UIPanel* CreateUIObj(const std::string& prefabPath, UILevel level, std::string_view assetBundleName);
    // The registry name of a panel; empty when it is not registered.
    std::string NameOf(const UIPanel* panel) const;

    std::map<std::string, engine::Ref<UIPanel>> mAllUI;
    engine::Ref<KLayerLogic> mLayerLogic;
    bool mReSetLayerIndexDirty = false;
    bool mTearingDown = false;
    engine::Ref<engine::Camera> mUICamera;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::CanvasScaler> mCanvasScaler;
    engine::Ref<engine::GraphicRaycaster> mGraphicRaycaster;
    std::map<std::string, std::string> mFullname4UIBehaviourName;

    static engine::Ref<KUIManager>& StoredInstance();
};
