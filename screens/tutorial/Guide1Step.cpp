/*
 * Leads the player from the house's bookrack into the album, to a newly collected item and back
 * out again. OnStart lights the bookrack and waits for the album to show, which runs Step2; that
 * locks the album's scrolling, frames the first new item and listens for its click. The click
 * completes the id and, when the item's panel hides, moves the frame to the back button, whose tap
 * ends the step. If no new item is found, the id is completed and the step ends early with
 * IsGuiding still set.
 */
#include "screens/tutorial/Guide1Step.h"

#include <optional>

#include "core/game/GameManager.h"
#include "core/scenes/SceneCanvas.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/manager/UIMgr.h"
#include "screens/album/AlbumCells.h"
#include "screens/album/StudyPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/tutorial/GuidePanel.h"

namespace {
constexpr int kHouseCamera = 1;
}  // namespace

void Guide1Step::OnStart() {
    GuidePanel::IsGuiding = true;
    SceneCanvas* canvas = SceneCanvas::Instance();
    engine::Image* book = canvas ? canvas->bookTips.Get() : nullptr;
    engine::Image* make = canvas ? canvas->makeTips.Get() : nullptr;
    WaitSceneTap(NPCType::Bookrack, {});
    // Both waits are set before the highlight is tried; if that fails, Cancel ends the attempt.
    // The make tip only lends its size and may be missing.
    WaitPanel(GameSystemEvents::OnPanelShow, std::string(StudyPanel::NAME), [this] { Run(Step2()); });
    // The hole stands on the bookrack itself (where its tap is taken), sized by the make tip.
    if (!book || !HighlightScene(0, TappableOf(NPCType::Bookrack, book->transform()), kHouseCamera,
                                 make ? make->rectTransform() : nullptr)) {
        ShowLog("guide 1: the house's bookrack is missing");
        Cancel();
    }
}

engine::Routine Guide1Step::Step2() {
    ShowFrame(0, false);
    ShowMask(true);
    ShowSpotlight(false);
    co_await Pause(kAlbumPause);
    ShowSpotlight(true);

    // Looked up after the pause, since the album may have been closed during it.
    StudyPanel* album = UIMgr::GetPanel<StudyPanel>();
    engine::RecyclingListView* list = album ? album->collectSV.Get() : nullptr;
    if (!album || !list) {
        ShowLog("guide 1: the album is gone");
        Cancel();
        co_return;
    }
    // Kept as references because the click, the back tap and OnStop use them later, when the album
    // may be gone.
    albumScroll_ = list->scrollRect();
    backBtn_ = album->backBtn;
    WatchPanelGone(std::string(StudyPanel::NAME));
    // Scrolling would slide the item out from under its frame.
    SetAlbumScroll(false);

    GameManager* game = GameManager::Instance();
    CollectItem* fresh = nullptr;
    for (CollectItem* cell : list->GetComponentsInChildren<CollectItem>()) {
        // Without a game manager no cell counts as new, which leads to the early end below.
        if (game && game->IsNewCollect(cell->collect.id)) {
            fresh = cell;
            break;
        }
    }
    engine::Image* icon = fresh ? fresh->ItemIcon.Get() : nullptr;
    if (!icon) {
        ShowMask(false);
        ShowSpotlight(false);
        SetAlbumScroll(true);
        CompleteId();
        ShowLog("guide 1 step 1 item null ");
        // IsGuiding and the voice-over pause stay: step 2 takes them over
        // when the album closes.
        MarkEnded();
        co_return;
    }
    Listen(GameSystemEvents::CollectItemClick, [this](const engine::Payload&) {
        OnCollectitemClick();
        return true;
    });
    // Frames sit on their target's middle, as in the later steps: the album's
    // buttons hang from a corner, where a frame on the pivot would miss them.
    HighlightUI(1, icon->rectTransform(), kCellFactor, true);
}

// The id is completed here and not at the back button, so a failure to find that button later does
// not undo it.
void Guide1Step::OnCollectitemClick() {
    VoiceOverManager::GlobalPause = false;
    ShowFrame(1, false);
    SetAlbumScroll(true);
    CompleteId();
    ShowSpotlight(false);
    ShowMask(false);
    WaitPanel(GameSystemEvents::OnPanelHide, "CollectItemPanel", [this] {
        engine::Button* back = backBtn_.Get();
        if (!back || !HighlightUI(2, dynamic_cast<engine::RectTransform*>(back->transform()), 1.0f, true)) {
            ShowLog("guide 1: the album's back button is gone");
            Cancel();
            return;
        }
        AddTap(back, engine::Button::ClickListener::Bind(this, &Guide1Step::OnBackBtn));
    });
}

void Guide1Step::OnBackBtn() {
    // An equal delegate is built again to name the handler added when the item's panel was hidden.
    RemoveTap(backBtn_.Get(), engine::Button::ClickListener::Bind(this, &Guide1Step::OnBackBtn));
    ShowFrame(2, false);
    ShowSpotlight(false);
    ShowLog("2");
    GuidePanel::IsGuiding = false;
    MarkEnded();
}

// Covers a stop between the lock in Step2 and the item's click, which would leave the album unable
// to scroll. Before Step2 has run, albumScroll_ is empty and this does nothing.
void Guide1Step::OnStop() { SetAlbumScroll(true); }

void Guide1Step::SetAlbumScroll(bool enabled) {
    if (engine::ScrollRect* scroll = albumScroll_.Get()) scroll->SetVertical(enabled);
}
