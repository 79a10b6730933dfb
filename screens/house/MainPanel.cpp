// The house's set-up, its show and refresh, and its life cycle.
#include "screens/house/MainPanel.h"

#include "core/characters/CharacterStates.h"
#include "core/scenes/HouseEvent.h"
#include "core/scenes/SceneCanvas.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameSetting.h"
#include "core/tables/models/EnvResModel.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/input/Input.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/KUIEventListener.h"
#include "online/bridge/AdManager.h"
#include "screens/house/HouseState.h"

using house::SetShown;
using house::SetTip;

namespace {

// Wires the house panel to its buttons, events and camera, and decides on each show what the
// player gets to see. OnShow first clears what an earlier visit left behind, then takes one of
// three paths: the opening cut-scene, a special cut-scene, or the normal view built by _OnShow.
// The special cut-scene also ends in _OnShow, so that method is where buttons, tips, characters
// and scene taps are brought in line with the game state. Pointer input and Update share idleTime,
// which decides when the camera starts to move by itself.
std::string OldManStateName(OldManStateType state) {
    switch (state) {
        case OldManStateType::Idle: return "Idle";
        case OldManStateType::Work: return "Work";
        case OldManStateType::Rest: return "Rest";
        case OldManStateType::Listening: return "Listening";
    }
    // OldManNow casts a raw integer, so a value outside the cases above can arrive; it is logged
    // as its number, 7 as "7".
    return std::to_string(static_cast<int>(state));
}

}  // namespace

void MainPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("outSideBtn", outSideBtn);
    fields.ReadRef("workPlaceBtn", workPlaceBtn);
    fields.ReadRef("makeBtn", makeBtn);
    fields.ReadRef("enterStudyBtn", enterStudyBtn);
    fields.ReadRef("speedBtn", speedBtn);
    fields.ReadRef("MonthlyBtn", MonthlyBtn);
    fields.ReadRef("MonthlyGet", MonthlyGet);
    fields.ReadRef("Monthlyleft", Monthlyleft);
    fields.ReadRef("fetarrowBtn", fetarrowBtn);
    fields.ReadRef("TapTapBtn", TapTapBtn);
    fields.ReadRef("Sl", Sl);
    fields.ReadRef("oMStateRoot", oMStateRoot);
    fields.ReadRef("touchArea", touchArea);
}

void MainPanel::InitUI(const UIDataPtr& data) {
    mData = DataAs<MainPanelData>(data);
    // Opening without data, or with data of another type, still leaves mData non-null.
    if (!mData) mData = std::make_shared<MainPanelData>();
    // Scene 1 is the one OnShow activates. Without a scene manager or a camera both camera handles
    // stay empty, and the later camera calls check for that and do nothing.
    if (ScenesManager* scenes = ScenesManager::Existing()) HouseCamera = scenes->GetSceneCamera(1);
    if (engine::Camera* camera = HouseCamera.Get()) {
        HouseCameraMove = UGUIHelper::GetOrAddComponent<CameraMove>(camera->gameObject());
    }
    SetTapTapButton();

    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(outSideBtn.Get(), Listener::Bind(this, &MainPanel::OnOutSideBtnClick));
    UGUIHelper::AddOnClickEvent(workPlaceBtn.Get(), Listener::Bind(this, &MainPanel::OnWorkPlaceBtnClick));
    UGUIHelper::AddOnClickEvent(TapTapBtn.Get(), Listener::Bind(this, &MainPanel::OnTapTapBtnClick));
    UGUIHelper::AddOnClickEvent(makeBtn.Get(), Listener::Bind(this, &MainPanel::OnMakeBtnClick));
    UGUIHelper::AddOnClickEvent(enterStudyBtn.Get(), Listener::Bind(this, &MainPanel::OnEnterStudyBtnClick));
    UGUIHelper::AddOnClickEvent(speedBtn.Get(), Listener::Bind(this, &MainPanel::OnSpeedBtnClick));
    UGUIHelper::AddOnClickEvent(MonthlyBtn.Get(), Listener::Bind(this, &MainPanel::OnMonthlyBtnClick));
    UGUIHelper::AddOnClickEvent(fetarrowBtn.Get(), Listener::Bind(this, &MainPanel::OnFetarrowBtnClick));

    // The button state is read when the event arrives and passed on, so OnDown and OnMove can
    // count any pointer event as activity while steering the camera only with the primary button
    // held.
    if (engine::Image* area = touchArea.Get()) {
        KUIEventListener* relay = KUIEventListener::Get(area->gameObject());
        relay->onPointerDown = house::WhileAlive(this, [](MainPanel& panel, engine::PointerEventData& event) {
            panel.OnDown(event.position.x, event.position.y, engine::Input::GetMouseButton(0));
        });
        relay->onDrag = house::WhileAlive(this, [](MainPanel& panel, engine::PointerEventData& event) {
            panel.OnMove(event.position.x, event.position.y, engine::Input::GetMouseButton(0));
        });
    }
}

// The tap on scene objects is left out here: _OnShow registers it and OnHide drops it, so it
// follows the normal view and not the panel's whole life.
void MainPanel::RegisterUIEvent() {
    using E = GameSystemEvents;
    RegisterEvent(E::OldManStateUpdate, OnEvent::Bind(this, &MainPanel::OnOldManStateUpdate));
    RegisterEvent(E::OldManStateRefresh, OnEvent::Bind(this, &MainPanel::OnOldManStateRefresh));
    RegisterEvent(E::TarrowStateUpdate, OnEvent::Bind(this, &MainPanel::OnTarrowStateUpdate));
    RegisterEvent(E::FemaleTarrowStateUpdate, OnEvent::Bind(this, &MainPanel::OnFemaleTarrowStateUpdate));
    // A changed purchase list runs the same handler as a change of the mate's state, which
    // refreshes her, the rug and the fetarrow button together.
    RegisterEvent(E::IAPListUpdate, OnEvent::Bind(this, &MainPanel::OnFemaleTarrowStateUpdate));
    RegisterEvent(E::CollectListUpdate, OnEvent::Bind(this, &MainPanel::OnCollectListUpdate));
    RegisterEvent(E::SysMailStateUpdate, OnEvent::Bind(this, &MainPanel::OnSysMailStateUpdate));
    RegisterEvent(E::CompleteTheDialogue, OnEvent::Bind(this, &MainPanel::OnCompleteTheDialogue));
    RegisterEvent(E::BuyIAPSuccess, OnEvent::Bind(this, &MainPanel::OnBuyIAPSuccess));
}

void MainPanel::Show(const UIDataPtr& data, bool playTween) {
    (void)playTween;
    // The house comes in under the change of place's own fade.
    UIPanel::Show(data, false);
    SetTapTapButton();
}

void MainPanel::OnShow(const UIDataPtr& data) {
    ScenesManager* scenes = ScenesManager::Instance();
    scenes->SetSceneActive(1, true);
    UIPanel::OnShow(data);
    Log::I("MainPanel show, old man state {0}", OldManStateName(house::OldManNow()));

    // False when the panel is shown again without a change of scene. The characters then stay
    // visible, and a waiting special cut-scene does not start.
    const bool cameIn = scenes->LastScene() != scenes->CurScene();
    if (cameIn) {
        for (engine::GameObject* character : {OldMan.Get(), TarrowObject.Get(), FemaleTarrowObject.Get()}) {
            if (character) character->SetActive(false);
        }
    }
    house::SetTipEnabled(&SceneCanvas::bookTips, false);
    house::SetTipEnabled(&SceneCanvas::makeTips, false);
    SetTip(&SceneCanvas::MailSystem, false);
    // Must come before either cut-scene is made: MakeCutScene overwrites the two handles, and an
    // older cut-scene would then stay in the scene with its stop handler attached.
    DestroyCutScene();

    GameManager* game = GameManager::Instance();
    // Returns before _OnShow, so on this path the stove, the scene taps and the characters are not
    // set up; OpeningCaptionsOver carries on from here.
    if (game && game->IsNewGuide) {
        PlayOpeningCutScene();
        return;
    }
    // A special cut-scene needs a named event, a player arriving from another scene and no
    // visitor. With a visitor present the name is left in SpecialEvent, so a later arrival can
    // still play it.
    if (house::VisitorPresent() || !game || game->SpecialEvent.empty() || !cameIn) {
        TurnToMailbox();
        _OnShow();
        return;
    }
    PlaySpecialCutScene();
}

// Sets everything as if nobody were visiting and then lets the visitor branch hide buttons again.
// CheckFemaleTarrow also sets the fetarrow button, so it has to stay ahead of that branch, or the
// button could reappear during a visit.
void MainPanel::_OnShow() {
    SetupStove();
    house::SetTipEnabled(&SceneCanvas::bookTips, true);
    house::SetTipEnabled(&SceneCanvas::makeTips, true);
    SetMoveButtons(true);
    SetMonthlyAlpha(1.0f);
    SetFetarrowButton();
    SetTapTapButton();
    RegisterSceneClick();

    // Makes the old man and the creature if they do not exist yet, so _TarrowStateUpdate further
    // down has an object to show or hide.
    CheckOldMan();
    SetMakeTips();
    CheckFemaleTarrow();

    GameManager* game = GameManager::Instance();
    SetTip(&SceneCanvas::MailSystem, game && game->HasNewMail());
    KEventSystem::SendEvent(GameSystemEvents::CollectItemClick, engine::Payload{-1});

    const bool visitor = house::VisitorPresent();
    if (visitor) {
        OnStoryBtnClick();
        SetMoveButtons(false);
        SetMonthlyAlpha(0.0f);
        SetShown(fetarrowBtn.Get(), false);
        SetShown(TapTapBtn.Get(), false);
    }

    _TarrowStateUpdate();
    _OldManStateUpdate();

    AdManager* ads = AdManager::Instance();
    // All conditions must hold: the old man at work or resting, an advertisement ready and
    // speed-ups left. With speeduptimes at 0 the button stays hidden even while he works.
    SetShown(speedBtn.Get(), house::OldManBusy() && ads && ads->IsReady() && game && game->speeduptimes > 0);

    RequestMonthlyStatus();
    if (!visitor) ShowEnteringNotices();
}

void MainPanel::OnHide() {
    UnRegisterSceneClick();
    UIPanel::OnHide();
}

void MainPanel::RegisterSceneClick() {
    RegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &MainPanel::OnSceneButtonClick));
}

// The registration is found again by its object and method, so this has to bind the same pair as
// RegisterSceneClick.
void MainPanel::UnRegisterSceneClick() {
    UnRegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &MainPanel::OnSceneButtonClick));
}

// Runs once in the panel's life. The flag is set before the lookups, so a missing audio child is
// not searched for again, and a later change of season, time or weather does not relight or put
// out the stove.
void MainPanel::SetupStove() {
    if (checkHuoluOnce) return;
    checkHuoluOnce = true;
    GameManager* game = GameManager::Instance();
    // Packs three values into one table id: season 2, time 3 and weather 1 give 20000 + 300 + 1 =
    // 20301. Time and weather must stay below 100 for the ids to remain distinct.
    const int id = game ? game->GetSeason() * 10000 + game->GetTime() * 100 + game->GetWeather() : 0;
    const EnvRes* row = EnvResModel::Instance().GetEnvResById(id);
    engine::Transform* child = transform()->Find("huoluAudio");
    huoluSource = child ? child->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    engine::AudioSource* source = huoluSource.Get();
    if (!source) return;
    if (row && row->houseFire) {
        source->SetEnabled(true);
        source->Play();
    } else {
        // A missing table row counts as no fire. Disabling the source as well as stopping it
        // matters, because OnEnable restarts any source that is still enabled.
        source->Stop();
        source->SetEnabled(false);
    }
}

void MainPanel::SetTapTapButton() {
    const GameSetting* settings = GameSetting::Instance();
    SetShown(TapTapBtn.Get(), settings && settings->channelType == kTapTapChannel);
}

void MainPanel::SetMoveButtons(bool shown) {
    SetShown(outSideBtn.Get(), shown);
    SetShown(workPlaceBtn.Get(), shown);
}

// Hides the button by transparency and leaves its object active; the canvas group is added the
// first time it is needed.
void MainPanel::SetMonthlyAlpha(float alpha) {
    engine::Button* button = MonthlyBtn.Get();
    if (!button) return;
    engine::CanvasGroup* group = button->gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    group->SetAlpha(alpha);
    // A button no one can see takes no taps either.
    group->SetBlocksRaycasts(alpha > 0.0f);
}

void MainPanel::SetFetarrowButton() {
    const GameManager* game = GameManager::Instance();
    SetShown(fetarrowBtn.Get(), game && game->ExsitFemaleTarrow == 0);
}

void MainPanel::SetCameraDrag(bool enabled) {
    if (CameraMove* move = HouseCameraMove.Get()) move->SetEnabled(enabled);
}

// Turns the camera to the mailbox once for new mail, after both tutorials are done.
// NewMailTipsStatus leaves -1 only when the camera accepts the turn, so a refused or impossible
// turn is tried again on a later call.
void MainPanel::TurnToMailbox() {
    GameManager* game = GameManager::Instance();
    if (!game || house::VisitorPresent()) return;
    if (!game->HasTutorialed(kMailTutorial) || !game->HasTutorialed(kLastTutorial)) return;
    if (game->NewMailTipsStatus != -1 || !game->HasNewMail()) return;
    CameraMove* move = HouseCameraMove.Get();
    if (move && move->SetNewMailRotation(kMailYaw)) game->NewMailTipsStatus = 0;
}

// A payload without a boolean in first place hides the tip.
void MainPanel::OnCollectListUpdate(int, const engine::Payload& param) {
    SetTip(&SceneCanvas::bookTips, engine::PayloadGet<bool>(param, 0).value_or(false));
}

void MainPanel::OnSysMailStateUpdate(int, const engine::Payload&) {
    const GameManager* game = GameManager::Instance();
    SetTip(&SceneCanvas::MailSystem, game && game->HasNewMail());
}

void MainPanel::OnEnable() {
    UIPanel::OnEnable();
    // Restarts the idle count. Otherwise the time spent disabled would count as idleness and the
    // camera could start drifting at once.
    idleTime = engine::Time::RealtimeSinceStartup();
    // The handle is empty until SetupStove has run, and a source disabled there stays silent here.
    if (engine::AudioSource* source = huoluSource.Get(); source && source->enabled()) source->Play();
}

void MainPanel::OnDisable() {
    if (engine::AudioSource* source = huoluSource.Get()) source->Stop();
    UIPanel::OnDisable();
}

void MainPanel::OnDown(float x, float y, bool primaryHeld) {
    idleTime = engine::Time::RealtimeSinceStartup();
    if (CameraMove* move = HouseCameraMove.Get(); move && primaryHeld) move->SetStartPos(x, y);
}

void MainPanel::OnMove(float x, float y, bool primaryHeld) {
    idleTime = engine::Time::RealtimeSinceStartup();
    if (CameraMove* move = HouseCameraMove.Get(); move && primaryHeld) move->SetMousePosition(x, y);
}

// The camera keeps moving on each frame once more than kIdleCameraSeconds have passed without
// input: at exactly 10 seconds it still waits, at 10.1 it moves. The next OnDown or OnMove starts
// the wait over.
void MainPanel::Update() {
    if (engine::Time::RealtimeSinceStartup() - idleTime <= kIdleCameraSeconds) return;
    if (CameraMove* move = HouseCameraMove.Get()) move->AutoMove();
}

void MainPanel::OnBeforeDestroy() {
    HouseCamera = nullptr;
    HouseCameraMove = nullptr;
    EnterState::Init();
    UIPanel::OnBeforeDestroy();
}

void MainPanel::ClearUIComponents() {
    // The timeline player belongs to the cut-scene's object and not to the panel's template, so a
    // cut-scene still loaded at this point must let go of the panel's handlers explicitly.
    if (engine::TimelinePlayer* player = _PlayableDirector.Get()) {
        player->RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnOpeningStopped));
        player->RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &MainPanel::OnSpecialStopped));
    }
    outSideBtn = nullptr;
    workPlaceBtn = nullptr;
    makeBtn = nullptr;
    enterStudyBtn = nullptr;
    speedBtn = nullptr;
    MonthlyBtn = nullptr;
    MonthlyGet = nullptr;
    Monthlyleft = nullptr;
    fetarrowBtn = nullptr;
    TapTapBtn = nullptr;
    Sl = nullptr;
    oMStateRoot = nullptr;
    touchArea = nullptr;
    huoluSource = nullptr;
}

void MainPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("MainPanel does not take messages: " + std::to_string(eventId));
}
