#pragma once
// The album: the visitors' stories (the default tab, four to a row) and the
// main stories (one to a row), each tab in season sections under title and
// notice rows (see AlbumLayout). A collected story opens its page
// (CollectItemPanel); the back button hides the album.
//
// Template fields: "collectSV" (the recycling list, whose cell templates
// are "WoodTitleItem", "WoodUpdateItem", "WoodUpdate2Item", "MainCollectItem"
// and "MultiCollectItem"), "tableGroup" (tab 0 visitors, tab 1 main),
// "tableBtn1", "tableBtn2" (the tab buttons), "normalRedPoint",
// "mainRedPoint", "TipsImg", "backBtn".
#include <any>
#include <string_view>
#include <vector>

#include "core/tables/rows/Story.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"
#include "framework/widgets/TableGroup.h"
#include "screens/album/AlbumLayout.h"

class StudyPanelData : public UIPanelData {};

class StudyPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "StudyPanel";
    static constexpr std::string_view kTitleRow = "WoodTitleItem";
    static constexpr std::string_view kNoticeRow = "WoodUpdateItem";
    static constexpr std::string_view kClosingRow = "WoodUpdate2Item";
    static constexpr std::string_view kMainRow = "MainCollectItem";
    static constexpr std::string_view kVisitorRow = "MultiCollectItem";
    static constexpr int kUnknownVisitorDoc = 751;
    static constexpr const char* kUnknownVisitorSound = "button_20";
    // A new visitors' story past this position lies beyond the first four rows.
    static constexpr int kTipsPosition = 15;
    static constexpr float kTipsDelaySeconds = 0.3f;
    static constexpr float kBackDelaySeconds = 0.1f;

    std::vector<Story> MainStoryList;
    std::vector<Story> BranchStoryList;
    std::vector<Story> CollectList;
    bool IsMain = true;
    int ItemTotalCount = 0;
    int Season1RealCount = 0;
    int Season2RealCount = 0;
    int Season1Count = 0;
    int Season2Count = 0;
    int listSeason1EndIdx = 0;
    int listSeason2EndIdx = 0;

    engine::Ref<engine::RecyclingListView> collectSV;
    engine::Ref<TableGroup> tableGroup;
    engine::Ref<engine::Button> tableBtn1;
    engine::Ref<engine::Button> tableBtn2;
    engine::Ref<engine::Image> normalRedPoint;
    engine::Ref<engine::Image> mainRedPoint;
    engine::Ref<engine::Image> TipsImg;
    engine::Ref<engine::Button> backBtn;

    // The rows of the open tab.
    const std::vector<AlbumRow>& Rows() const { return layout_.rows; }

    void SetVisitorTable();
    void SetMainTable();
    void OnCollectItemClick(int index, const std::any& clickData);
    void OnBackBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;

private:
    void SplitStories();
    void RefreshRedPoints();
    void OpenTable(bool main);
    void SetItemListCount();
    engine::ListCell* OnGetItemByIndex(engine::RecyclingListView& list, int row);
    void OnCollectListUpdate(int key, const engine::Payload& param);

    AlbumLayout layout_;
    std::vector<int> newBranchPositions_;
    engine::TweenPtr tipsCall_;
    engine::TweenPtr backCall_;
};
