// Taps on scene objects become SceneButtonClick events.
#include <algorithm>

#include "core/game/GameManager.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/ScenesManager.h"
#include "engine/core/app/Time.h"
#include "engine/input/Input.h"
#include "engine/scene3d/physics/Physics.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/KUIManager.h"
#include "framework/message/MessageBox.h"

namespace {

// The panel that sells the Tarrow's mate, a screen of its own.
constexpr const char* kMatePanel = "BuyFetarrowPanel";

bool Accepted(NPCType kind) {
    const auto& mask = GameManager::EventMask;
    // An empty mask lets every kind through, so clearing EventMask lifts the filter instead of
    // shutting out all taps.
    return mask.empty() || std::find(mask.begin(), mask.end(), kind) != mask.end();
}

}  // namespace

void GameManager::Update() { UpdateTaps(); }

bool GameManager::TapsBlocked() const {
    if (KUIManager* ui = KUIManager::Existing()) {
        if (ui->GetLevelCount(UILevel::Level2) > 0 || ui->GetLevelCount(UILevel::AlwayTop) > 0) return true;
        if (MessageBox::IsShow()) return true;
        // The mate panel is asked for by name because the level counts above cover only Level2 and
        // AlwayTop.
        const UIPanel* mate = ui->GetUI(kMatePanel);
        if (mate && mate->gameObject() && mate->gameObject()->activeInHierarchy()) return true;
    } else if (MessageBox::IsShow()) {
        return true;
    }
    // Asked last: even with no panel or box open, the click mask can still hold taps back.
    return ClickEventMasked();
}

void GameManager::UpdateTaps() {
    if (!GameInitOver || FadeCtrl::Fading) return;
    const double now = engine::Time::RealtimeSinceStartup();
    if (TapsBlocked()) {
        // Each blocked frame moves maskTime on, so the wait below counts from the last blocked
        // frame. This keeps the tap that closes a panel from also hitting the scene behind it.
        maskTime = now;
        return;
    }
    if (now - maskTime < kTapUnblockSeconds) return;

    if (engine::Input::GetMouseButtonDown(0)) {
        mouseStartPos = engine::Input::mousePosition();
        tapInProgress_ = true;
    }
    if (engine::Input::GetMouseButton(0)) mousePos = engine::Input::mousePosition();
    // A release needs a press recorded above; a press made while taps were blocked never gets that
    // far and sets nothing.
    if (!engine::Input::GetMouseButtonUp(0) || !tapInProgress_) return;
    // A drag is no tap; the press stays until the next one.
    if (engine::Vector2::Distance(mouseStartPos, mousePos) > kTapSlop) return;
    tapInProgress_ = false;
    TryTap(engine::Input::mousePosition());
}

void GameManager::TryTap(engine::Vector2 releasePosition) {
    const ScenesManager* places = ScenesManager::Existing();
    engine::Camera* camera = places ? places->GetSceneCamera(-1) : nullptr;
    if (!camera) return;
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(camera->ScreenPointToRay(releasePosition));
    if (!hit) return;
    engine::GameObject* object = hit->gameObject();
    CanClickItem* item = object ? object->GetComponent<CanClickItem>() : nullptr;
    // Only the object the ray reports is considered. One without a CanClickItem, or of a kind the
    // mask leaves out, uses up the tap, and nothing behind it is tried.
    if (!item || !Accepted(item->buttonType)) return;
    // Read before OnTouch, so that the event does not depend on what the touch does to the item.
    const NPCType kind = item->buttonType;
    item->OnTouch();
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{kind});
}

// Keeps a list of distinct owners, not a counter: holding twice adds one entry, a single release
// removes it, and a release by a stranger changes nothing. The pointer is only compared here,
// never followed.
void GameManager::HoldClickEventMask(const void* owner, bool held) {
    auto found = std::find(clickMaskOwners_.begin(), clickMaskOwners_.end(), owner);
    if (held && found == clickMaskOwners_.end()) clickMaskOwners_.push_back(owner);
    if (!held && found != clickMaskOwners_.end()) clickMaskOwners_.erase(found);
}
