/*
 * Runs the backyard screen, where the player chops wood and meets a visiting merchant or animal.
 * Showing it asks the server for the wood state, reads the visitor, closes the cutting view and
 * then sets up whoever has come. A chop is judged by the cursor's scale, sent to the server and
 * booked when the log animation ends; CanCollectUpdate then redraws the pile and closes the view
 * once no chop is left. The merchant speaks through one scene bubble, timed by BMTicks (idle
 * lines), businessManTweener (scaling) and businessManTween (waits). Delayed callbacks that touch
 * the panel hold a Ref and test it first.
 */
#include "screens/backyard/WorkPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/scenes/BackyardCanvas.h"
#include "core/scenes/NPCType.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/Utils.h"
#include "core/tables/models/AdsModel.h"
#include "core/tables/models/VendorLevelModel.h"
#include "core/tables/models/VendorTalkModel.h"
#include "core/tables/models/WoodRewardModel.h"
#include "core/tables/DocModel.h"
#include "core/world/TimeUtil.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/tween/Tweens.h"
#include "engine/scene3d/assets/AssetLibrary.h"
#include "engine/scene3d/render/MeshRenderer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AdManager.h"
#include "online/server/ServerManager.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/shop/ShopPanelData.h"

namespace {

constexpr std::string_view kTag = "[ WorkPanel:]";
constexpr const char* kViewSound = "button_30";
constexpr const char* kCutSound = "button_31";
constexpr const char* kWoodSound = "Alt_06";
constexpr const char* kSoldOutSound = "Alt_13";
// State 3 is the resting loop of both animators; StateOf is clamped to 0 to 2, so a chop's result
// cannot select it.
constexpr const char* kPulseState = "FT_03";
constexpr const char* kLogRestState = "MT_03";
constexpr const char* kPileTexture = "Textures/Texture/MC_0";
constexpr const char* kAdWoodIcon = "com_icon_money";
constexpr engine::Vector3 kCursorAngles{0.0f, 0.0f, 62.0f};
constexpr float kGreetingDelay = 1.5f;
constexpr float kBubbleScale = 0.7f;
constexpr float kBubbleSeconds = 0.2f;
constexpr float kBubbleShownSeconds = 3.0f;
constexpr float kSoldOutWait = 1.5f;
constexpr float kLeaveDistance = 50.0f;
constexpr float kLeaveSeconds = 1.5f;
constexpr int kBackyard = 2;

void PlayShot(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(name);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (T* target = component.Get()) target->gameObject()->SetActive(active);
}

// Lets a tween run on while the game's time scale is 0. A null tween passes through, and the same
// tween comes back for chaining.
engine::TweenPtr Unscaled(engine::TweenPtr tween) {
    if (tween) tween->SetIgnoreTimeScale(true);
    return tween;
}

// Stops the tween but leaves the handle set. ShowBusinessManPop relies on this: a BMTicks that is
// killed but not null still means the idle timer should be started again.
void KillTween(engine::TweenPtr& tween) {
    if (tween) tween->Kill();
}

// A kind outside 0 to 2 gives null, which MakeAnimal logs and skips.
const char* AnimalTemplate(int animType) {
    switch (animType) {
        case 0: return "Animal/Rabbit";
        case 1: return "Animal/Bear";
        case 2: return "Animal/Cat";
        default: return nullptr;
    }
}

std::string StateOf(const char* prefix, int judgement) {
    // Judgement 1, 2, 3 plays state 2, 1, 0.
    return std::string(prefix) + std::to_string(std::clamp(3 - judgement, 0, 2));
}

}  // namespace

// Judges the chop by the cursor's scale at the click: 1 inside the band, both limits included, 2
// below it and 3 above it. The number goes to the server and, through StateOf, picks the
// animations, so 1 plays "FT_02" and "MT_02".
int WorkPanel::CalcFac(float scale) {
    if (scale < kBandLow) return 2;
    if (scale > kBandHigh) return 3;
    return 1;
}

// Minutes are not folded into hours: 125 seconds give "02:05" and 3600 give "60:00". Update passes
// positive values, so no sign has to be handled.
std::string WorkPanel::CountdownText(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// Without a resources system the count is 0, which the callers treat as nothing to chop.
int WorkPanel::CutsLeft() {
    const ResourcesSystem* resources = ResourcesSystem::Existing();
    return resources ? resources->CanClickTimes : 0;
}

void WorkPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("collectWooden", collectWooden);
    fields.ReadRef("backBtn", backBtn);
    fields.ReadRef("cutTree", cutTree);
    fields.ReadRef("cursors", cursors);
    fields.ReadRef("cutBtn", cutBtn);
    fields.ReadRef("backCutBtn", backCutBtn);
    fields.ReadRef("futou", futou);
    fields.ReadRef("cutBtnAnim", cutBtnAnim);
    fields.ReadRef("cutWood", cutWood);
    fields.ReadRef("timerecovery", timerecovery);
    fields.ReadRef("nexttime", nexttime);
    fields.ReadRef("timetipsbtn", timetipsbtn);
}

void WorkPanel::InitUI(const UIDataPtr& data) {
    mData = DataAs<WorkPanelData>(data);
    if (!mData) mData = std::make_shared<WorkPanelData>();
    const ConstDataModel& constants = ConstDataModel::Instance();
    // These three come from the constants table: the idle wait in seconds, then the upper and
    // lower bounds that CloseCallback clamps the merchant's patience count to.
    BMTicksCount = constants.GetInt(kIdleSecondsId);
    maxBMValue = constants.GetInt(kMaxPatienceId);
    initBMValue = constants.GetInt(kInitPatienceId);
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(collectWooden.Get(), Listener::Bind(this, &WorkPanel::OnCollectWooden));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &WorkPanel::OnBackBtn));
    UGUIHelper::AddOnClickEvent(cutBtn.Get(), Listener::Bind(this, &WorkPanel::OnCutBtnClick));
    UGUIHelper::AddOnClickEvent(backCutBtn.Get(), Listener::Bind(this, &WorkPanel::OnBackCutBtnClick));
    UGUIHelper::AddOnClickEvent(timetipsbtn.Get(), Listener::Bind(this, &WorkPanel::OnTimeTipsBtnClick));
}

void WorkPanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::CanCollectUpdate, OnEvent::Bind(this, &WorkPanel::OnCanCollectUpdate));
    RegisterEvent(GameSystemEvents::AdTimesRefresh, OnEvent::Bind(this, &WorkPanel::OnAdTimesRefresh));
    RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent::Bind(this, &WorkPanel::OnWoodenUpdate));
}

void WorkPanel::OnShow(const UIDataPtr& data) {
    if (const ResourcesSystem* resources = ResourcesSystem::Existing()) {
        Log::I(std::string(kTag) + "NextTime : {0}", resources->nexttime);
    }
    // Bound here and unbound in OnHide, unlike the events in RegisterUIEvent, so that clicks on
    // scene objects reach the panel while it is shown.
    RegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &WorkPanel::OnSceneButtonClick));
    ShrinkBubble(true);
    if (engine::Transform* bubble = Bubble()) bubble->gameObject()->SetActive(false);
    UIPanel::OnShow(data);

    AskWoodState();

    // Must come before BackCut and CheckEvent, since both decide from _VisitorDetail whether the
    // merchant is to be seen.
    if (GameManager* game = GameManager::Instance()) _VisitorDetail = game->GetVisitorDetail();
    if (ScenesManager* scenes = ScenesManager::Instance()) scenes->SetSceneActive(kBackyard, true);
    engine::GameObject* merchant = MerchantClick();
    busManBtn = merchant ? merchant->GetComponent<engine::BoxCollider>() : nullptr;

    RefreshClickTimes();
    if (engine::Transform* cursor = cursors.Get()) cursor->SetLocalEulerAngles(kCursorAngles);
    // Puts the screen in its normal state whatever the last visit left: cutting view closed, click
    // mask off, buttons back.
    BackCut();
    CheckEvent();

    const GameManager* game = GameManager::Instance();
    const AdManager* ads = AdManager::Instance();
    Log::I(std::string(kTag) + "{0} {1} {2}", CutsLeft(), ads && ads->IsReady(), game ? game->getwoodtimes : 0);
    CheckAdWood();
}

void WorkPanel::OnHide() {
    UIPanel::OnHide();
    // Patience does not carry over: the count of visits to the shop without buying starts again at
    // the next show.
    BMValue = 0;
    KillTween(BMTicks);
    // Also cancels a greeting or a bubble closing that is still waiting, so neither fires after
    // the panel is hidden.
    KillBubbleTweens();
    ShrinkBubble(true);
    UnRegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &WorkPanel::OnSceneButtonClick));
}

void WorkPanel::AskWoodState() {
    ServerManager* server = ServerManager::Instance();
    if (!server) return;
    // The answer may change the chops left: the pile follows it.
    server->ReqWoodState([self = engine::Ref<WorkPanel>(this)] {
        if (WorkPanel* panel = self.Get()) {
            panel->RefreshClickTimes();
            panel->CheckAdWood();
        }
    });
}

// ---- The wood pile and the cutting view ----

void WorkPanel::RefreshClickTimes() {
    // Shows the pile for 1 to kFullPile chops and hides it, with the start button disabled, for
    // any other count. The texture name ends in the count, so one chop left loads
    // "Textures/Texture/MC_01".
    const int n = CutsLeft();
    if (engine::Button* start = collectWooden.Get()) start->SetInteractable(n != 0);
    BackyardCanvas* canvas = BackyardCanvas::Instance();
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Transform* pile = scenes ? scenes->GetWood() : nullptr;
    const bool shown = n > 0 && n <= kFullPile;
    if (canvas) SetActive(canvas->cutWoodTips, shown);
    if (pile) pile->gameObject()->SetActive(shown);
    if (!shown) {
        if (engine::Button* start = collectWooden.Get()) start->SetInteractable(false);
        return;
    }
    engine::Application* app = engine::Application::TryCurrent();
    engine::MeshRenderer* renderer = pile ? pile->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer && app) {
        renderer->material()->SetMainTexture(
            engine::AssetLibrary::For(*app).LoadTextureOrPlaceholder(kPileTexture + std::to_string(n)));
    }
}

bool WorkPanel::IsCutting() const {
    // The view's own active flag is the state; no separate flag has to be kept in step with it.
    const engine::GameObject* view = cutTree.Get();
    return view && view->activeSelf();
}

void WorkPanel::OnCollectWooden() {
    // Needed besides the button's interactable flag, because a click on the wood in the scene also
    // lands here through OnSceneButtonClick.
    if (CutsLeft() <= 0) return;
    // Paused, not killed: the merchant stays silent during the cutting, and BackCut lets the
    // remaining wait run on.
    if (BMTicks) BMTicks->Pause();
    // The cutting view is a part of this panel, so its opening is announced by hand. Whoever
    // closes it sends the matching OnPanelHide before calling BackCut.
    KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, engine::Payload{std::string(kCuttingViewName)});
    PlayShot(kViewSound);
    // Stays set until BackCut clears it, so each way out of the cutting view has to go through
    // BackCut.
    GameManager::ClickEventMask = true;
    SetActive(cutTree.Get(), true);
    SetActive(collectWooden, false);
    SetActive(backBtn, false);
    SetActive(MerchantClick(), false);
    if (engine::Button* button = cutBtn.Get()) button->SetInteractable(true);
    if (engine::Transform* cursor = cursors.Get()) cursor->SetLocalEulerAngles(kCursorAngles);
    if (engine::Animator* animator = cutBtnAnim.Get()) animator->Play(kPulseState);
}

void WorkPanel::SetCutButtonsUsable(bool usable) {
    if (engine::Button* button = cutBtn.Get()) button->SetInteractable(usable);
    if (engine::Button* button = backCutBtn.Get()) button->SetInteractable(usable);
}

void WorkPanel::OnCutBtnClick() {
    // mChopping covers the whole time from the click to AfterCut, that is the server's answer and
    // the log animation, so one chop cannot be sent twice.
    if (CutsLeft() <= 0 || mChopping) return;
    mChopping = true;
    SetCutButtonsUsable(false);
    const engine::Transform* cursor = cursors.Get();
    // Read at the moment of the click; without a cursor the scale counts as 0.
    FacType = CalcFac(cursor ? cursor->localScale().x : 0.0f);
    SetActive(futou, false);
    if (engine::Animator* animator = cutBtnAnim.Get()) animator->Play(StateOf("FT_0", FacType));
    // Fixed now and carried along with the request, so the log shows the result of this click when
    // the answer arrives.
    const std::string logState = StateOf("MT_0", FacType);
    PlayShot(kCutSound);
    Log::I(std::string(kTag) + logState);

    ServerManager* server = ServerManager::Instance();
    if (!server) {
        // The failure path also ends in AfterCut, which releases mChopping and the buttons;
        // without it the view would stay locked.
        OnCutFailed();
        return;
    }
    const engine::Ref<WorkPanel> self(this);
    server->ReqGetWood(
        FacType,
        [self, logState](int num, int woodTimes) {
            if (WorkPanel* panel = self.Get()) panel->OnCutAnswer(num, woodTimes, logState);
        },
        [self] {
            if (WorkPanel* panel = self.Get()) panel->OnCutFailed();
        });
}

void WorkPanel::OnCutAnswer(int num, int woodTimes, const std::string& logState) {
    const engine::Ref<WorkPanel> self(this);
    // Runs when the log animation has ended, or at once if there is no game manager or log
    // animator. Until then neither the wood nor the number of chops changes on screen.
    auto done = [self, num, woodTimes] {
        WorkPanel* panel = self.Get();
        if (!panel) return;
        panel->AfterCut();
        PlayShot(kWoodSound);
        if (ResourcesSystem* resources = ResourcesSystem::Existing()) {
            resources->AddWood(num);
            resources->CanClickTimes = woodTimes;
        }
        // Sent after CanClickTimes is written, because OnCanCollectUpdate reads that count to
        // redraw the pile and to decide whether to close the view.
        KEventSystem::SendEvent(GameSystemEvents::CanCollectUpdate);
    };
    GameManager* game = GameManager::Instance();
    if (game && cutWood.Get()) {
        game->NormalPlayAndCallback(cutWood.Get(), logState, -1.0f, std::move(done));
    } else {
        done();
    }
}

// Common end of a chop, successful or not: gives the buttons back and returns both animators to
// their resting states.
void WorkPanel::AfterCut() {
    mChopping = false;
    SetActive(futou, true);
    Log::I(std::string(kTag) + "callback");
    SetCutButtonsUsable(true);
    if (engine::Animator* animator = cutWood.Get()) animator->Play(kLogRestState);
    if (engine::Animator* animator = cutBtnAnim.Get()) animator->Play(kPulseState);
}

void WorkPanel::OnCutFailed() {
    Log::W(std::string(kTag) + "the chop did not go through");
    AfterCut();
    // The pile as the server sees it; with no chop left the view closes.
    ServerManager* server = ServerManager::Instance();
    if (!server) return;
    // Captures nothing of the panel, so the answer may come at any time; the event brings the new
    // count to whoever listens.
    server->ReqWoodState([] { KEventSystem::SendEvent(GameSystemEvents::CanCollectUpdate); });
}

void WorkPanel::OnCanCollectUpdate(int, const engine::Payload&) {
    // The pile is redrawn whether or not the view is open. With the last chop gone an open view
    // closes as if by its back button, and CheckAdWood can then offer the advertisement.
    RefreshClickTimes();
    if (CutsLeft() <= 0 && IsCutting()) {
        KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, engine::Payload{std::string(kCuttingViewName)});
        BackCut();
    }
    CheckAdWood();
}

void WorkPanel::OnBackCutBtnClick() {
    PlayShot(kViewSound);
    KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, engine::Payload{std::string(kCuttingViewName)});
    BackCut();
}

// Undoes OnCollectWooden. OnShow calls it too, with no view open, which is why the OnPanelHide
// event is left to the callers.
void WorkPanel::BackCut() {
    if (BMTicks) BMTicks->Play();
    GameManager::ClickEventMask = false;
    SetActive(cutTree.Get(), false);
    SetActive(collectWooden, true);
    SetActive(backBtn, true);
    // The merchant's click object returns only if he is the present visitor; with an animal or
    // nobody there it stays hidden.
    if (_VisitorDetail.exsit == 1 && _VisitorDetail.type == 1) SetActive(MerchantClick(), true);
}

void WorkPanel::Update() {
    engine::GameObject* countdown = timerecovery.Get();
    if (!countdown) return;
    if (IsCutting()) {
        if (countdown->activeSelf()) countdown->SetActive(false);
        return;
    }
    const ResourcesSystem* resources = ResourcesSystem::Existing();
    if (!resources) return;
    // Seconds until the next chop grows back; zero or less means the time has come.
    const std::int64_t d = resources->nexttime - TimeUtil::GetCurrentTime();
    if (d > 0) {
        // A full pile has nothing to wait for, so the countdown stays hidden even though nexttime
        // lies ahead.
        const bool shown = resources->CanClickTimes < kFullPile;
        if (countdown->activeSelf() != shown) countdown->SetActive(shown);
        // Update runs every frame, but the text is set only when the second has changed.
        if (shown && d != mShownSeconds) {
            mShownSeconds = d;
            if (engine::Text* text = nexttime.Get()) text->SetText(CountdownText(d));
        }
        return;
    }
    // The visible countdown marks that the server has yet to be asked. Hiding it below makes the
    // next frames return here, so one expiry sends one request instead of one per frame.
    if (!countdown->activeSelf()) return;
    countdown->SetActive(false);
    // No positive remainder equals -1, so the next countdown writes its text at once.
    mShownSeconds = -1;
    AskWoodState();
}

void WorkPanel::OnTimeTipsBtnClick() { MessageTips::Show(kRegrowthTipDoc); }

// ---- Advertisement wood ----

void WorkPanel::CheckAdWood() {
    BackyardCanvas* canvas = BackyardCanvas::Instance();
    if (!canvas) return;
    const AdManager* ads = AdManager::Instance();
    const GameManager* game = GameManager::Instance();
    // The offer needs all of these together: no chop left, an advertisement ready and a wood
    // advertisement still unused.
    const bool offered = CutsLeft() <= 0 && ads && ads->IsReady() && game && game->getwoodtimes > 0;
    SetActive(canvas->mucai.Get(), offered);
}

int WorkPanel::AdWoodOffer() const {
    const GameManager* game = GameManager::Instance();
    const Ads* row = AdsModel::Instance().GetAdsById(kWoodAdId);
    // The reward depends on how many were already watched. With a limit of 5 and 3 left, 2 are
    // used, so the row kWoodAdId + 2 is read; a missing row gives kDefaultAdWood.
    const int used = (row ? row->chanceLimit : 0) - (game ? game->getwoodtimes : 0);
    const WoodReward* reward = WoodRewardModel::Instance().GetWoodRewardById(kWoodAdId + used);
    return reward ? reward->woodReward : kDefaultAdWood;
}

void WorkPanel::OnAdGetWoodBtnClick() {
    auto offer = std::make_shared<WatchAdPanelData>();
    offer->content = DocModel::Instance().GetDocFastById(kWoodAdOfferDoc);
    offer->iconname = kAdWoodIcon;
    offer->count = AdWoodOffer();
    // Closing the advertisement early gives nothing. The callback looks up the game manager itself
    // and does not need this panel to be alive.
    offer->callback = [](bool watched) {
        if (!watched) return;
        if (GameManager* game = GameManager::Instance()) game->RequestAdGetWood({});
    };
    UIMgr::OpenPanel(std::string(WatchAdPanel::NAME), UILevel::Level2, offer);
}

void WorkPanel::OnAdTimesRefresh(int, const engine::Payload&) { CheckAdWood(); }

void WorkPanel::OnWoodenUpdate(int, const engine::Payload&) {}

// ---- The way home and the scene's objects ----

void WorkPanel::OnBackBtn() {
    // The panel does not hide itself here: the hiding travels with the event, to be run by whoever
    // handles the scene change. The variable is a std::function so that the payload holds that
    // type and not the lambda's own.
    std::function<void()> hide = [] { UIMgr::HidePanel<WorkPanel>(); };
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{hide, -1});
}

void WorkPanel::OnSceneButtonClick(int, const engine::Payload& param) {
    // A payload without an NPCType in its first place is ignored. The cases share their handlers
    // with the panel's own buttons, so both ways in obey the same checks.
    const std::optional<NPCType> kind = engine::PayloadGet<NPCType>(param, 0);
    if (!kind) return;
    switch (*kind) {
        case NPCType::Businessman: OnBusManBtnClick(); break;
        case NPCType::WoodButotn: OnCollectWooden(); break;
        case NPCType::B2HDoor: OnBackBtn(); break;
        case NPCType::AdGetWood: OnAdGetWoodBtnClick(); break;
        default: break;
    }
}

// ---- The visitor ----

engine::Transform* WorkPanel::Bubble() const {
    // Looked up at each use and null without a scenes manager, so callers test the result.
    ScenesManager* scenes = ScenesManager::Existing();
    return scenes ? scenes->GetBManPop() : nullptr;
}

engine::Text* WorkPanel::BubbleText() const {
    engine::Transform* bubble = Bubble();
    if (!bubble) return nullptr;
    auto texts = bubble->gameObject()->GetComponentsInChildren<engine::Text>(true);
    return texts.empty() ? nullptr : texts.front();
}

engine::GameObject* WorkPanel::MerchantClick() const {
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Transform* merchant = scenes ? scenes->GetBusinessman() : nullptr;
    return merchant ? merchant->gameObject() : nullptr;
}

void WorkPanel::CheckEvent() {
    // The mood follows from the visitor's experience and later picks the lines in GetRandContent.
    BMFeeling = VendorLevelModel::Instance().GetLevel(_VisitorDetail.exp);
    if (_VisitorDetail.exsit != 1) {
        SetActive(MerchantClick(), false);
        return;
    }
    // Type 1 is the merchant; any other type of a present visitor is treated as an animal.
    if (_VisitorDetail.type == 1) {
        if (engine::Transform* bubble = Bubble()) bubble->gameObject()->SetActive(true);
        SetActive(MerchantClick(), true);
        if (engine::BoxCollider* collider = busManBtn.Get()) collider->SetEnabled(true);
        // Either a greeting comes after 1.5 seconds or the idle timer starts at once, so the two
        // do not compete for the bubble.
        if (Utils::GetPrize(kGreetingChanceId)) {
            const engine::Ref<WorkPanel> self(this);
            businessManTween = Unscaled(engine::Tweens::DelayedCall(kGreetingDelay, [self] {
                if (WorkPanel* panel = self.Get()) panel->ShowBusinessManPop(Greeting);
            }));
        } else {
            StartIdleTimer();
        }
        return;
    }
    if (engine::Transform* bubble = Bubble()) bubble->gameObject()->SetActive(false);
    SetActive(MerchantClick(), false);
    // Made once and kept: later shows find the animal still under its anchor.
    if (!animal) MakeAnimal();
}

void WorkPanel::MakeAnimal() {
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Transform* anchor = scenes ? scenes->GetAnimal() : nullptr;
    const char* path = AnimalTemplate(_VisitorDetail.AnimType);
    engine::Application* app = engine::Application::TryCurrent();
    engine::GameObject* original = (path && app) ? app->resources().LoadTemplate(path) : nullptr;
    if (!anchor || !original) {
        Log::W(std::string(kTag) + "no animal of kind {0} to show", _VisitorDetail.AnimType);
        return;
    }
    // Under the anchor, it shows and hides with the backyard.
    engine::GameObject* made = engine::Instantiate(original, anchor);
    if (!made) return;
    made->transform()->SetLocalPosition({});
    made->transform()->SetLocalEulerAngles({});
    made->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Uses the template's own click component if it has one and adds one otherwise. The stored
    // reference is also what keeps CheckEvent from making a second animal.
    animal = made->GetComponent<CanClickItem>();
    if (!animal) animal = made->AddComponent<CanClickItem>();
}

void WorkPanel::StartIdleTimer() {
    // The old timer goes first, so two never run side by side. When the new one fires,
    // ShowBusinessManPop starts it again, which makes the idle lines repeat.
    KillTween(BMTicks);
    const engine::Ref<WorkPanel> self(this);
    BMTicks = Unscaled(engine::Tweens::DelayedCall(static_cast<float>(BMTicksCount), [self] {
        if (WorkPanel* panel = self.Get()) panel->ShowBusinessManPop(Idle);
    }));
}

void WorkPanel::ShrinkBubble(bool atOnce) {
    engine::Transform* bubble = Bubble();
    if (!bubble) return;
    // A closed bubble says nothing: its words would otherwise stay drawn at their own size.
    if (atOnce) {
        // A scaling still under way would otherwise overwrite the zero scale set next.
        engine::Tweens::Kill(bubble);
        bubble->SetLocalScale({0.0f, 0.0f, 0.0f});
        if (engine::Text* line = BubbleText()) line->SetText("");
        return;
    }
    const engine::Ref<WorkPanel> self(this);
    businessManTweener = Unscaled(engine::Tweens::Scale(bubble, 0.0f, kBubbleSeconds));
    // The words go when the bubble has closed, so they stay readable while it shrinks.
    businessManTweener->OnComplete([self] {
        WorkPanel* panel = self.Get();
        if (engine::Text* line = panel ? panel->BubbleText() : nullptr) line->SetText("");
    });
}

void WorkPanel::KillBubbleTweens() {
    KillTween(businessManTweener);
    KillTween(businessManTween);
}

void WorkPanel::ShowBusinessManPop(int type) {
    // Any line puts off the next idle one by a full wait. This comes before the test for empty
    // text, so a mood without lines does not stop the cycle. After a sell-out BMTicks is null and
    // nothing restarts.
    if (BMTicks) StartIdleTimer();
    const std::string text = VendorTalkModel::Instance().GetRandContent(type, BMFeeling);
    // No line for the merchant's mood: he says nothing.
    if (text.empty()) return;
    PopBubble(text, {});
}

void WorkPanel::PopBubble(const std::string& text, std::function<void()> whenUp) {
    engine::Transform* bubble = Bubble();
    if (!bubble) return;
    if (engine::Text* line = BubbleText()) line->SetText(text);
    // Drops the closing planned for an earlier line, which would otherwise cut this one short.
    KillBubbleTweens();
    bubble->gameObject()->SetActive(true);
    const engine::Ref<WorkPanel> self(this);
    businessManTweener = Unscaled(engine::Tweens::Scale(bubble, kBubbleScale, kBubbleSeconds));
    businessManTweener->OnComplete([self, whenUp = std::move(whenUp)] {
        WorkPanel* panel = self.Get();
        if (!panel) return;
        if (whenUp) {
            whenUp();
            return;
        }
        panel->businessManTween = Unscaled(engine::Tweens::DelayedCall(kBubbleShownSeconds, [self] {
            if (WorkPanel* owner = self.Get()) owner->ShrinkBubble(false);
        }));
    });
}

// ---- The shop ----

void WorkPanel::OnBusManBtnClick() {
    // Silences the merchant while the shop is open. The handle stays set, so a line of thanks or
    // complaint afterwards starts the idle timer anew.
    KillTween(BMTicks);
    KillBubbleTweens();
    ShrinkBubble(true);
    auto data = std::make_shared<ShopPanelData>();
    if (GameManager* game = GameManager::Instance()) data->goodsList = game->GetShopList();
    const engine::Ref<WorkPanel> self(this);
    data->SellOutCallback = [self] {
        if (WorkPanel* panel = self.Get()) panel->OnSellOut();
    };
    data->CloseCallback = [self](bool bought) {
        if (WorkPanel* panel = self.Get()) panel->CloseCallback(bought);
    };
    UIMgr::OpenPanel(std::string(ShopPanelData::kPanelName), UILevel::Level2, data);
}

void WorkPanel::CloseCallback(bool bought) {
    if (bought) {
        ShowBusinessManPop(Thanks);
        BMValue = 0;
        return;
    }
    // Counts closings without a purchase. With bounds 2 and 4, a count of 0 goes to 2, then 3,
    // then 4, so the third one brings the complaint and the count returns to 0. std::clamp
    // requires the lower bound not to exceed the upper.
    BMValue = std::clamp(BMValue + 1, initBMValue, maxBMValue);
    if (BMValue == maxBMValue) {
        ShowBusinessManPop(Complaint);
        BMValue = 0;
    }
}

void WorkPanel::OnSellOut() {
    KillTween(BMTicks);
    // Cleared as well as killed: a handle left set would let ShowBusinessManPop start the idle
    // timer again for a merchant who is leaving.
    BMTicks.reset();
    // He is leaving: no more shop behind him.
    if (engine::BoxCollider* collider = busManBtn.Get()) collider->SetEnabled(false);
    const std::string text = VendorTalkModel::Instance().GetRandContent(SoldOut, BMFeeling);
    const engine::Ref<WorkPanel> self(this);
    // Runs once the bubble is up, or at once when there is no line: sound, 1.5 seconds of waiting,
    // then the bubble shrinks while he moves off.
    auto leave = [self] {
        WorkPanel* panel = self.Get();
        if (!panel) return;
        PlayShot(kSoldOutSound);
        panel->businessManTween = Unscaled(engine::Tweens::DelayedCall(kSoldOutWait, [self] {
            WorkPanel* owner = self.Get();
            if (!owner) return;
            owner->ShrinkBubble(false);
            BackyardCanvas* canvas = BackyardCanvas::Instance();
            if (engine::Transform* merchant = canvas ? canvas->Businessman.Get() : nullptr) {
                // The target is relative to where he stands at that moment: from x = 10 he goes to
                // 60. InBack draws him back a little before he sets off.
                Unscaled(engine::Tweens::LocalMoveX(merchant, merchant->localPosition().x + kLeaveDistance,
                                                    kLeaveSeconds))
                    ->SetEase(engine::Ease::InBack);
            }
        }));
    };
    if (text.empty()) {
        leave();
        return;
    }
    PopBubble(text, std::move(leave));
}

void WorkPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    // Listeners are removed with the same object and method that InitUI bound, and before the
    // references below are cleared, since the buttons are reached through them.
    UGUIHelper::RemoveListener(collectWooden.Get(), Listener::Bind(this, &WorkPanel::OnCollectWooden));
    UGUIHelper::RemoveListener(backBtn.Get(), Listener::Bind(this, &WorkPanel::OnBackBtn));
    UGUIHelper::RemoveListener(cutBtn.Get(), Listener::Bind(this, &WorkPanel::OnCutBtnClick));
    UGUIHelper::RemoveListener(backCutBtn.Get(), Listener::Bind(this, &WorkPanel::OnBackCutBtnClick));
    UGUIHelper::RemoveListener(timetipsbtn.Get(), Listener::Bind(this, &WorkPanel::OnTimeTipsBtnClick));
    // Stops the pending timers before the panel lets go of its components.
    KillTween(BMTicks);
    KillBubbleTweens();
    collectWooden = nullptr;
    backBtn = nullptr;
    cutTree = nullptr;
    cursors = nullptr;
    cutBtn = nullptr;
    backCutBtn = nullptr;
    futou = nullptr;
    cutBtnAnim = nullptr;
    cutWood = nullptr;
    timerecovery = nullptr;
    nexttime = nullptr;
    timetipsbtn = nullptr;
}

void WorkPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)eventId;
    (void)param;
}
