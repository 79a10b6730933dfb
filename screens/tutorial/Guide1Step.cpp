#include "screens/tutorial/Guide1Step.h"

#include <optional>

#include "core/game/GameManager.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/SceneCanvas.h"
#include "engine/core/object/ObjectOps.h"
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
    WaitPanel(GameSystemEvents::OnPanelShow, std::string(StudyPanel::NAME), [this] { Run(Step2()); });
    // The tip images are laid out for looks and need not stand over the
    // bookrack; the spotlight must, or the tap inside it would miss.
    engine::Transform* bookrack = book ? book->transform() : nullptr;
    for (CanClickItem* item : engine::FindObjectsOfType<CanClickItem>(true)) {
        if (item->buttonType != NPCType::Bookrack) continue;
        bookrack = item->transform();
        if (item->gameObject()->activeInHierarchy()) break;
    }
    if (!bookrack || !HighlightScene(0, bookrack, kHouseCamera, make ? make->rectTransform() : nullptr)) {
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

    StudyPanel* album = UIMgr::GetPanel<StudyPanel>();
    engine::RecyclingListView* list = album ? album->collectSV.Get() : nullptr;
    if (!album || !list) {
        ShowLog("guide 1: the album is gone");
        Cancel();
        co_return;
    }
    albumScroll_ = list->scrollRect();
    backBtn_ = album->backBtn;
    WatchPanelGone(std::string(StudyPanel::NAME));
    SetAlbumScroll(false);

    GameManager* game = GameManager::Instance();
    CollectItem* fresh = nullptr;
    for (CollectItem* cell : list->GetComponentsInChildren<CollectItem>()) {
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
    HighlightUI(1, icon->rectTransform(), kCellFactor);
}

void Guide1Step::OnCollectitemClick() {
    VoiceOverManager::GlobalPause = false;
    ShowFrame(1, false);
    SetAlbumScroll(true);
    CompleteId();
    ShowSpotlight(false);
    ShowMask(false);
    WaitPanel(GameSystemEvents::OnPanelHide, "CollectItemPanel", [this] {
        engine::Button* back = backBtn_.Get();
        if (!back || !HighlightUI(2, dynamic_cast<engine::RectTransform*>(back->transform()))) {
            ShowLog("guide 1: the album's back button is gone");
            Cancel();
            return;
        }
        AddTap(back, engine::Button::ClickListener::Bind(this, &Guide1Step::OnBackBtn));
    });
}

void Guide1Step::OnBackBtn() {
    RemoveTap(backBtn_.Get(), engine::Button::ClickListener::Bind(this, &Guide1Step::OnBackBtn));
    ShowFrame(2, false);
    ShowSpotlight(false);
    ShowLog("2");
    GuidePanel::IsGuiding = false;
    MarkEnded();
}

void Guide1Step::OnStop() { SetAlbumScroll(true); }

void Guide1Step::SetAlbumScroll(bool enabled) {
    if (engine::ScrollRect* scroll = albumScroll_.Get()) scroll->SetVertical(enabled);
}
