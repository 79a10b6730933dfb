#pragma once
// The shop: one cell per store product, highest priority first; the two
// products of the second season's places only once it is open. While the
// shop is shown taps on scene objects are ignored; it clears that modal flag
// only when it was the one that set it.
//
// Template fields (references): "iAPList" (a recycling list view with the
// cell template "IapItem"), "backBtn".
#include <string_view>
#include <vector>

#include "core/tables/rows/IAP.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"

class IAPPanelData : public UIPanelData {
public:
    std::vector<IAP> iapList;
};

class IAPPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "IAPPanel";
    static constexpr std::string_view kCell = "IapItem";
    // Table ids of the products that wait for the second season.
    static constexpr int kSeasonTwoProducts[] = {5, 6};

    engine::Ref<engine::RecyclingListView> iAPList;
    engine::Ref<engine::Button> backBtn;

    engine::ListCell* OnGetItemByIndex(engine::RecyclingListView& list, int index);
    void OnBackClick();
    const std::vector<IAP>& Products() const { return _Data ? _Data->iapList : empty_; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void OnHide() override;
    void OnClose() override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    void OnIAPListUpdate(int key, const engine::Payload& param);
    void ReleaseClickMask();

    std::shared_ptr<IAPPanelData> _Data;
    std::vector<IAP> empty_;
    bool ownsClickMask_ = false;
};
