// The house's three characters (the old man, the creature and its mate) and
// the carving's progress, kept in step with the game state.
#include <algorithm>

#include "core/characters/CharacterStates.h"
#include "core/characters/OldManObj.h"
#include "core/scenes/HouseEvent.h"
#include "core/tables/models/CharAnimateModel.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "screens/house/HouseState.h"
#include "screens/house/MainPanel.h"

using house::SetShown;
using house::SetTip;

namespace {

// Creates the house's three characters on first need, then shows, hides and places them as the
// game state changes. PickOldManState stores an idle status in OldManState, and CheckOldMan later
// turns it into a position and an animator value, so a new pick has to come before that call. The
// carving's progress is worked out afresh from the game's times on each refresh. The mate follows
// ExsitFemaleTarrow, with mMateWoodAsked linking a request for her wood to the state change that
// answers it.
constexpr const char* kOldManTemplate = "Other/OldMan";
constexpr const char* kTarrowTemplate = "Animal/Tarrow";
constexpr const char* kMateTemplate = "Animal/FemaleTarrow";
constexpr const char* kMakeProps = "make";
constexpr const char* kWoodProps = "wood";

// Expects x, y, z and yaw in that order and sets pitch and roll to zero. A null object is ignored,
// so the result of a failed MakeCharacter can be passed straight in.
void Place(engine::GameObject* object, const float (&where)[4]) {
    if (!object) return;
    object->transform()->SetPosition({where[0], where[1], where[2]});
    object->transform()->SetEulerAngles({0.0f, where[3], 0.0f});
}

void ShowProps(engine::GameObject* object, const char* group) {
    if (OldManObj* props = object ? object->GetComponent<OldManObj>() : nullptr) props->Show(group);
}

void SetCollider(engine::GameObject* object, bool enabled) {
    if (engine::BoxCollider* collider = object ? object->GetComponent<engine::BoxCollider>() : nullptr) {
        collider->SetEnabled(enabled);
    }
}

}  // namespace

// Returns null when there is no application or template. The caller's handle then stays empty, so
// the next check tries to make the character again.
engine::GameObject* MainPanel::MakeCharacter(std::string_view templatePath) {
    engine::Application* app = engine::Application::TryCurrent();
    engine::GameObject* original = app ? app->resources().LoadTemplate(templatePath) : nullptr;
    if (!original) {
        Log::E("MainPanel: no character template " + std::string(templatePath));
        return nullptr;
    }
    // Without a HouseEvent the character is still made, only without a parent.
    HouseEvent* holder = HouseEvent::Instance();
    // The template's own placement stays (the mate's comes with it).
    return engine::Instantiate(original, holder ? holder->transform() : nullptr, false);
}

// Only stores the choice; neither the old man's place nor his animator changes until CheckOldMan
// runs. Without game info the pick is made for state 0.
void MainPanel::PickOldManState() {
    std::string trigger;
    const GameSystemInfo* info = house::Info();
    OldManState = CharAnimateModel::Instance().GetRandomIdle(kOldManChar, info ? info->OMState : 0, -1, trigger);
}

void MainPanel::PlaceOldMan(int status) {
    engine::GameObject* oldMan = OldMan.Get();
    switch (status) {
        case 1: Place(oldMan, kIdleAtRest); break;
        case 2: Place(oldMan, kIdleAtWindow); break;
        case 3:
        case 4: Place(oldMan, kIdleAtBench); break;
        default: break;  // stays where it is
    }
}

// The first successful call creates the old man, picks his idle and places him. Later calls
// reactivate him, which undoes the hiding in OnShow, and place him by the stored status.
void MainPanel::CheckOldMan() {
    int status = OldManState;
    if (!OldMan) {
        OldMan = MakeCharacter(kOldManTemplate);
        if (OldMan) {
            PickOldManState();
            status = OldManState;
            PlaceOldMan(status);
            const GameSystemInfo* info = house::Info();
            Log::I("init status : " + std::to_string(info ? info->OMState : 0) + " - " + std::to_string(OldManState));
            oMAnimator = OldMan->GetComponent<engine::Animator>();
        }
    } else {
        OldMan->SetActive(true);
        // Only the local value falls back, so OldManState still says that nothing was picked.
        // Status 1 puts him at kIdleAtRest.
        if (OldManState == -1) status = 1;
        PlaceOldMan(status);
    }
    if (engine::Animator* animator = oMAnimator.Get()) {
        animator->SetInteger("Status", status);
        animator->SetBool("ForceChange", true);
    }
    // Only makes and places the creature. Whether it is visible is left to _TarrowStateUpdate, so
    // callers need that call as well.
    if (!TarrowObject) {
        TarrowObject = MakeCharacter(kTarrowTemplate);
        Place(TarrowObject.Get(), kTarrowPlace);
    }
}

void MainPanel::SetMakeButton() {
    if (engine::Button* button = makeBtn.Get()) button->SetInteractable(house::OldManNow() == OldManStateType::Idle);
}

void MainPanel::HideStateRoot() { SetShown(oMStateRoot.Get(), false); }

void MainPanel::SetMakeTips() { SetTip(&SceneCanvas::makeTips, house::OldManNow() == OldManStateType::Idle); }

// The creature's props depend on the old man's state and not on its own, which is why updates of
// either of them call this.
void MainPanel::ShowCreatureProps() {
    ShowProps(TarrowObject.Get(), house::OldManNow() == OldManStateType::Work ? "" : kMakeProps);
}

void MainPanel::OnOldManStateUpdate(int, const engine::Payload&) {
    ShowCreatureProps();
    if (house::OldManNow() == OldManStateType::Work) {
        // Going to work changes the scene, so the refresh is handed over with PreChangeScene to
        // run as part of that change and not in plain view now.
        std::function<void()> action = house::WhileAlive(this, [](MainPanel& panel) {
            panel.PickOldManState();
            panel.SetMakeButton();
            panel.HideStateRoot();
            panel.SetMakeTips();
            panel._OldManStateUpdate();
            if (GameManager* game = GameManager::Instance()) {
                // This inner callback captures nothing from the panel, so the closing event is
                // still sent if the panel is destroyed during the two-second wait.
                game->DelayedCall(kWorkSceneDelay, [] { KEventSystem::SendEvent(GameSystemEvents::ChangeScene); });
            }
        });
        KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{action});
        return;
    }
    // Other states apply at once. CheckOldMan is not called here, so the new pick reaches his
    // position and animator with the next full refresh.
    PickOldManState();
    SetMakeButton();
    HideStateRoot();
    SetMakeTips();
    CheckMX();
}

// Applies the state immediately, even for Work, without the scene change that OnOldManStateUpdate
// asks for.
void MainPanel::OnOldManStateRefresh(int, const engine::Payload&) {
    ShowCreatureProps();
    PickOldManState();
    SetMakeButton();
    HideStateRoot();
    SetMakeTips();
    _OldManStateUpdate();
}

void MainPanel::_OldManStateUpdate() {
    SetMakeButton();
    HideStateRoot();
    CheckMX();
    CheckOldMan();
}

// Shows the carving's progress as the opacity of one mesh, and hides the mesh whenever the old man
// is not at work.
void MainPanel::CheckMX() {
    HouseEvent* holder = HouseEvent::Instance();
    engine::MeshRenderer* progress = holder ? holder->mxMaterial.Get() : nullptr;
    if (!progress) return;
    const GameSystemInfo* info = house::Info();
    engine::Color tint = progress->tintColor();
    if (info && house::OldManNow() == OldManStateType::Work) {
        progress->gameObject()->SetActive(true);
        const double span = static_cast<double>(info->OMMakeOverTime - info->OMMakeStartTime);
        // Info returns non-null only through an existing game manager, so Instance is used here
        // without another check.
        const double left = static_cast<double>(info->OMMakeOverTime - GameManager::Instance()->GetCurrentTime());
        // A carving without a length (a broken record) shows as done rather than dividing by zero.
        const double done = span > 0.0 ? 1.0 - left / span : 1.0;
        // With a start of 1000, an end of 1600 and a current time of 1150, 450 of 600 are left and
        // the opacity is 0.25. At 1700 the raw value is about 1.17 and is cut to 1; a clock before
        // the start would give a negative value and is raised to 0.
        tint.a = static_cast<float>(std::clamp(done, 0.0, 1.0));
        progress->SetTintColor(tint);
    } else {
        tint.a = 0.0f;
        progress->SetTintColor(tint);
        progress->gameObject()->SetActive(false);
    }
}

void MainPanel::_TarrowStateUpdate() {
    ShowCreatureProps();
    const GameSystemInfo* info = house::Info();
    if (engine::GameObject* tarrow = TarrowObject.Get()) {
        // Without game info the creature is hidden.
        tarrow->SetActive(info && info->OState == static_cast<int>(TarrowStateType::Idle));
    }
}

void MainPanel::OnTarrowStateUpdate(int, const engine::Payload&) { _TarrowStateUpdate(); }

// The rug follows HasWife alone, while the mate herself follows the state: 0 and 3 hide her, other
// values show her. She can therefore be away while her rug stays.
void MainPanel::CheckFemaleTarrow() {
    GameManager* game = GameManager::Instance();
    const GameSystemInfo* info = house::Info();
    const bool hasWife = info && info->HasWife;
    const int state = game ? game->ExsitFemaleTarrow : 0;
    HouseEvent* holder = HouseEvent::Instance();
    if (engine::GameObject* rug = holder ? holder->FemaleTarrowSpecial.Get() : nullptr) rug->SetActive(hasWife);
    SetTip(&SceneCanvas::FemaleTarrow, false);
    SetFetarrowButton();

    if (state != 0 && state != 3) {
        if (!FemaleTarrowObject) {
            // Written just before she is created, and only then; a mate already in the scene does
            // not get this entry again.
            if (hasWife && state == 2) EnterState::charDic()[kMateChar] = kMateWithWoodStatus;
            FemaleTarrowObject = MakeCharacter(kMateTemplate);
        } else {
            FemaleTarrowObject->SetActive(true);
        }
        ShowProps(FemaleTarrowObject.Get(), state == 2 ? kWoodProps : "");
        // The flag keeps this to a collection asked for from this panel. A mate who is simply
        // shown in state 1 keeps her collider and can still be tapped.
        if (mMateWoodAsked && state != 2) {
            // The server has taken the wood: she has nothing more to give this run.
            mMateWoodAsked = false;
            SetCollider(FemaleTarrowObject.Get(), false);
        }
    } else if (engine::GameObject* mate = FemaleTarrowObject.Get()) {
        mate->SetActive(false);
    }
}

void MainPanel::OnFemaleTarrowStateUpdate(int, const engine::Payload&) { CheckFemaleTarrow(); }

void MainPanel::OnCollectFemaleWood() {
    GameManager* game = GameManager::Instance();
    if (!game || game->ExsitFemaleTarrow != 2) return;
    // The server's answer sets the mate's state (and the wood); until then
    // the wood stays on her back, so a failed request loses nothing. The
    // waiting overlay keeps a second tap out while it is on its way.
    mMateWoodAsked = true;
    KEventSystem::SendEvent(GameSystemEvents::CollectFemaleWood);
}
