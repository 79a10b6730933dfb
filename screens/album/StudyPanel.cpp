/*
 * Runs the album's list of stories with its two tabs. OnShow splits the story table into main and
 * visitors' stories, sets the red points and opens the visitors' tab. Opening a tab fills
 * CollectList, lets AlbumLayout arrange it in rows and has the list view ask OnGetItemByIndex for
 * a cell per row. Cells carry positions in CollectList, and a click comes back with that position
 * to open the story's page. Callbacks that can outlive the panel hold a Ref and check it before
 * use.
 */
#include "screens/album/StudyPanel.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/tween/Tweens.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/ItemDataView.h"
#include "screens/album/AlbumCells.h"
#include "screens/album/CollectItemPanel.h"

namespace {

constexpr std::string_view kLog = "[ StudyPanel:]";

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* target = image.Get()) target->gameObject()->SetActive(shown);
}

}  // namespace

void StudyPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("collectSV", collectSV);
    fields.ReadRef("tableGroup", tableGroup);
    fields.ReadRef("tableBtn1", tableBtn1);
    fields.ReadRef("tableBtn2", tableBtn2);
    fields.ReadRef("normalRedPoint", normalRedPoint);
    fields.ReadRef("mainRedPoint", mainRedPoint);
    fields.ReadRef("TipsImg", TipsImg);
    fields.ReadRef("backBtn", backBtn);
}

void StudyPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E(std::string(kLog) + "does not take messages: " + std::to_string(eventId));
}

void StudyPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    if (engine::RecyclingListView* list = collectSV.Get()) {
        // Starts with no rows, since the stories are not split until OnShow; SetItemListCount
        // gives the real number. If the panel is gone when a row is asked for, the callback
        // returns no cell.
        list->Initialize(0, [self = engine::Ref<StudyPanel>(this)](engine::RecyclingListView& view, int row) {
            StudyPanel* panel = self.Get();
            return panel ? panel->OnGetItemByIndex(view, row) : nullptr;
        });
    }
    if (TableGroup* group = tableGroup.Get()) group->InitChild(0, nullptr);
    // Stays hidden until the delayed call in OnShow decides whether it is needed.
    SetShown(TipsImg, false);
}

void StudyPanel::RegisterUIEvent() {
    UGUIHelper::AddOnClickEvent(tableBtn1.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::SetVisitorTable));
    UGUIHelper::AddOnClickEvent(tableBtn2.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::SetMainTable));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::OnBackBtnClick));
    RegisterEvent(GameSystemEvents::CollectListUpdate, OnEvent::Bind(this, &StudyPanel::OnCollectListUpdate));
}

void StudyPanel::ClearUIComponents() {
    // The pending calls are stopped before the references they work with are cleared.
    if (tipsCall_) tipsCall_->Kill();
    if (backCall_) backCall_->Kill();
    UGUIHelper::RemoveListener(tableBtn1.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::SetVisitorTable));
    UGUIHelper::RemoveListener(tableBtn2.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::SetMainTable));
    UGUIHelper::RemoveListener(backBtn.Get(), engine::Button::ClickListener::Bind(this, &StudyPanel::OnBackBtnClick));
    collectSV = nullptr;
    tableGroup = nullptr;
    tableBtn1 = nullptr;
    tableBtn2 = nullptr;
    normalRedPoint = nullptr;
    mainRedPoint = nullptr;
    TipsImg = nullptr;
    backBtn = nullptr;
}

void StudyPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // Must come first: the red points and the tab both read the lists it fills.
    SplitStories();
    RefreshRedPoints();
    OpenTable(false);
    // Showing the panel again within the delay would otherwise leave two calls pending.
    if (tipsCall_) tipsCall_->Kill();
    tipsCall_ = engine::Tweens::DelayedCall(
        kTipsDelaySeconds,
        [self = engine::Ref<StudyPanel>(this)] {
            StudyPanel* panel = self.Get();
            if (!panel) return;
            // Positions are read when the delay ends, so a collection update in the meantime
            // counts. One new story beyond kTipsPosition is enough to show the tip; a story
            // exactly at that position is not.
            bool far = false;
            for (int position : panel->newBranchPositions_) far = far || position > kTipsPosition;
            SetShown(panel->TipsImg, far);
        },
        true);
}

// Both lists come out with season 1 ahead of season 2, and stories of other seasons are gone from
// here on.
void StudyPanel::SplitStories() {
    std::vector<Story> main;
    std::vector<Story> branch;
    for (const Story& story : StoryModel::Instance().GetAllStory()) (story.isMain ? main : branch).push_back(story);
    MainStoryList = SplitBySeason(main);
    BranchStoryList = SplitBySeason(branch);
}

// Without a game manager nothing counts as new and both points go off.
void StudyPanel::RefreshRedPoints() {
    const GameManager* game = GameManager::Instance();
    bool mainNew = false;
    for (const Story& story : MainStoryList) mainNew = mainNew || (game && game->IsNewCollect(story.id));
    newBranchPositions_.clear();
    for (std::size_t i = 0; i < BranchStoryList.size(); ++i) {
        // Counts from 0 over the visitors' stories alone, without marker entries, so these numbers
        // are not positions in CollectList.
        if (game && game->IsNewCollect(BranchStoryList[i].id)) newBranchPositions_.push_back(static_cast<int>(i));
    }
    SetShown(mainRedPoint, mainNew);
    SetShown(normalRedPoint, !newBranchPositions_.empty());
}

void StudyPanel::SetVisitorTable() { OpenTable(false); }

void StudyPanel::SetMainTable() { OpenTable(true); }

// CollectList is refilled from the split lists on each call because SetItemListCount replaces it
// with a version that contains marker entries. Building a layout from that version would treat the
// markers as stories.
void StudyPanel::OpenTable(bool main) {
    const GameManager* game = GameManager::Instance();
    const bool serverOpen = game && game->openSeason2 == 1;
    CollectList.clear();
    for (const Story& story : main ? MainStoryList : BranchStoryList) {
        // The main tab passes on both seasons whatever the server switch says and leaves the
        // choice to the layout; the visitors' tab drops season 2 here while the switch is off.
        if (main || serverOpen || story.seasonType == 1) CollectList.push_back(story);
    }
    IsMain = main;
    Log::I(std::string(kLog) + (main ? "main" : "visitors") + " stories: " + std::to_string(CollectList.size()));
    // Needs CollectList and IsMain set already, as it builds the rows from both.
    SetItemListCount();
    if (TableGroup* group = tableGroup.Get()) group->SetTable(main ? 1 : 0);
}

void StudyPanel::SetItemListCount() {
    const GameManager* game = GameManager::Instance();
    const bool unlocked = game && game->CheckSeason2();
    const bool serverOpen = game && game->openSeason2 == 1;
    layout_ = AlbumLayout::Build(CollectList, IsMain, unlocked, serverOpen);
    // From here CollectList includes the markers and matches the positions in the rows. With
    // visitors' stories A, B and C in season 1 it begins -1, A, B, C, and row 1 holds the entries
    // 1, 2 and 3.
    CollectList = layout_.collectList;
    ItemTotalCount = layout_.itemTotalCount;
    Season1RealCount = layout_.season1RealCount;
    Season2RealCount = layout_.season2RealCount;
    Season1Count = layout_.season1Count;
    Season2Count = layout_.season2Count;
    listSeason1EndIdx = layout_.listSeason1EndIdx;
    listSeason2EndIdx = layout_.listSeason2EndIdx;
    if (engine::RecyclingListView* list = collectSV.Get()) {
        // The layout and CollectList are both in place before the list view is touched, since the
        // row callback reads them. The refresh matters when two tabs have equally many rows but
        // different stories.
        list->SetItemCount(static_cast<int>(layout_.rows.size()));
        list->RefreshShownCells();
    }
}

engine::ListCell* StudyPanel::OnGetItemByIndex(engine::RecyclingListView& list, int row) {
    if (row < 0 || row >= static_cast<int>(layout_.rows.size())) return nullptr;
    const AlbumRow& entry = layout_.rows[static_cast<std::size_t>(row)];
    if (entry.marker != 0) {
        // Both season titles share one row template; the cell tells them apart by the marker.
        const std::string_view name = entry.marker == AlbumLayout::kClosingNotice ? kClosingRow
                                      : entry.marker == AlbumLayout::kSeason2Notice ? kNoticeRow
                                                                                      : kTitleRow;
        engine::ListCell* cell = list.NewCell(name);
        // The marker goes in as a plain int, the type the title and notice cells look for in the
        // std::any.
        if (auto* item = dynamic_cast<ItemDataView*>(cell)) item->SetItemData(std::any(entry.marker), entry.marker, -1);
        return cell;
    }
    engine::ListCell* cell = list.NewCell(IsMain ? kMainRow : kVisitorRow);
    auto* rowItem = dynamic_cast<MultiDataItem*>(cell);
    if (!rowItem) return cell;
    // Done once per cell. The handler receives the index as an argument instead of capturing it,
    // so it stays right when the cell is reused for another row.
    if (!cell->initialized()) {
        rowItem->InitItem();
        for (auto& item : rowItem->items) {
            if (ItemDataView* story = item.Get()) {
                story->onItemClick = [self = engine::Ref<StudyPanel>(this)](int index, const std::any& clickData) {
                    if (StudyPanel* panel = self.Get()) panel->OnCollectItemClick(index, clickData);
                };
            }
        }
        cell->SetInitialized();
    }
    if (engine::Image* background = SeasonBackgroundOf(cell->gameObject())) {
        // Set both ways, because a reused cell may come from the other season.
        background->gameObject()->SetActive(entry.seasonBg);
    }
    // Runs over the cells and not the entries, so the spare ones are cleared: with 5 visitors'
    // stories, the second row fills its first cell and passes null to the rest.
    for (std::size_t k = 0; k < rowItem->items.size(); ++k) {
        ItemDataView* item = rowItem->items[k].Get();
        if (!item) continue;
        if (k < entry.entries.size()) {
            const int index = entry.entries[k];
            // Points into CollectList and is good until that list is next changed; CollectItem
            // takes its own copy while it fills itself.
            const Story* story = &CollectList[static_cast<std::size_t>(index)];
            item->SetItemData(std::any(story), index, -1);
        } else {
            // The cast gives the std::any the same type as for a filled cell; a bare nullptr would
            // be stored as std::nullptr_t.
            item->SetItemData(std::any(static_cast<const Story*>(nullptr)), -1, -1);
        }
    }
    return cell;
}

void StudyPanel::OnCollectItemClick(int index, const std::any& clickData) {
    (void)clickData;
    // Turns away the -1 given to empty cells, positions beyond the list and marker entries, whose
    // ids are negative.
    if (index < 0 || index >= static_cast<int>(CollectList.size()) || CollectList[static_cast<std::size_t>(index)].id <= 0) {
        Log::W(std::string(kLog) + "no story at " + std::to_string(index));
        return;
    }
    // A copy, so the page's record does not depend on CollectList staying unchanged while the
    // message below is handled.
    const Story story = CollectList[static_cast<std::size_t>(index)];
    const GameManager* game = GameManager::Instance();
    // An uncollected story plays a sound and shows a message instead of its page; a missing game
    // manager is treated the same way.
    if (!game || !game->HasCollectedInShow(story.id)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(kUnknownVisitorSound);
        MessageBox::Show(std::string(MessageBox::kDefaultTitle), DocModel::Instance().GetDocFastById(kUnknownVisitorDoc));
        return;
    }
    Log::I(std::string(kLog) + "OnCollectItemClick " + std::to_string(index));
    SendMsg(GameSystemEvents::CollectItemClick, engine::Payload{story.id});
    auto data = std::make_shared<CollectItemPanelData>();
    data->_Story = story;
    UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3, data);
}

// The rows are not rebuilt: uncollected stories have their place in the list already, so
// collecting one changes how its cell looks but not where it stands.
void StudyPanel::OnCollectListUpdate(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    RefreshRedPoints();
    if (engine::RecyclingListView* list = collectSV.Get()) list->RefreshShownCells();
}

void StudyPanel::OnBackBtnClick() {
    // A second tap within the delay starts the wait again, so the panel is hidden once, counted
    // from the last tap.
    if (backCall_) backCall_->Kill();
    backCall_ = engine::Tweens::DelayedCall(
        kBackDelaySeconds, [self = engine::Ref<StudyPanel>(this)] {
            if (StudyPanel* panel = self.Get()) UIMgr::HidePanel(panel);
        },
        true);
}
