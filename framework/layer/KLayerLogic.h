#pragma once
// The eight layer roots under the root canvas and the order lists of the
// panels on them. Sibling order is drawing order: HideLayer (inactive),
// BottomLayer, Level1, Level2, TopMenu, Level3, Guide, TopLayer. In the
// bottom, Level1 and top lists the panel added last draws on top; a hidden
// panel is parked under the inactive root.
#include <array>
#include <map>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/layer/AutoLayerTag.h"
#include "framework/layer/UILevel.h"

class UIPanel;

class KLayerLogic : public engine::Component {
public:
    static constexpr int mNormalPadding = 10;
    static constexpr int BOTTOM_INDEX = 10;
    static constexpr int COMM_INDEX = 100010;
    static constexpr int TOP_INDEX = 1000010;
    static constexpr int HIDE_INDEX = -10;
    static constexpr int mLayerMaxPanelNum = 10000;
    static constexpr int diffValue = 2;
    // Meaning "the panel's own level" in RemoveUILayer.
    static constexpr int kStoredLevel = -10000;

    KLayerLogic() = default;
    // A copy has no roots and no lists of its own until InitLayer.
    KLayerLogic(const KLayerLogic& other) : engine::Component(other) {}

    void InitLayer(engine::Transform* parent);
    void SetLayer(int level, UIPanel* panel);
    void SetLayer(UILevel level, UIPanel* panel) { SetLayer(static_cast<int>(level), panel); }
    void OnUIPanelHide(UIPanel* panel);
    void OnUIPanelShow(UIPanel* panel);
    void OnUIPanelClose(UIPanel* panel) { RemoveUILayer(panel, kStoredLevel); }
    // Takes the panel out of every order list it stands in.
    void RemoveUILayer(UIPanel* panel, int level);
    void SortAllUIPanel();
    int GetPanelCount(int level) const;
    int GetPanelCount(UILevel level) const { return GetPanelCount(static_cast<int>(level)); }
    void ShowLevel(UILevel level);
    void HideLevel(UILevel level);
    void HideAllPanelByLevel(UILevel level);
    void ClearUILayerMap();
    void UnInit();

    engine::Transform* LayerRoot(UILevel level) const;
    engine::Transform* HideRoot() const { return mHideLayer.Get(); }
    // The panels of a list in order; empty when it has none.
    std::vector<UIPanel*> Panels(AutoLayerTag tag) const;

    static AutoLayerTag TagOf(int level);
    // The common slot of a level in the Level1 list; -1 for levels without one.
    static int CommonSlotOf(int level);
    // Fills the parent, scale one, on the UI layer, inset by the status bar when adapt is set.
    static void InitailRectTrans(engine::RectTransform* rect, bool adapt);

private:
    using PanelList = std::vector<engine::Ref<UIPanel>>;

    void AddUIPanel(AutoLayerTag tag, int level, UIPanel* panel);
    void ResetCommOrder();
    void Prune();
    void SortList(AutoLayerTag tag, int& counter, int start);
    engine::Transform* RootFor(int level) const;
    bool InList(AutoLayerTag tag, const UIPanel* panel) const;

    engine::Ref<engine::Transform> mAlwayBottomLayer;
    engine::Ref<engine::Transform> mLevel1Layer;
    engine::Ref<engine::Transform> mTopMenuLayer;
    engine::Ref<engine::Transform> mLevel2Layer;
    engine::Ref<engine::Transform> mLevel3Layer;
    engine::Ref<engine::Transform> mGuideLayer;
    engine::Ref<engine::Transform> mAlwayTopLayer;
    engine::Ref<engine::Transform> mHideLayer;
    int mBottomOrder = BOTTOM_INDEX;
    std::array<int, 8> mCommOrder{};
    int mTopOrder = TOP_INDEX;
    std::map<AutoLayerTag, PanelList> mUILayerMap;
    PanelList ToHideList;
};
