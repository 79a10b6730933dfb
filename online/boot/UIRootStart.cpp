// From an accepted sign-in to the first playable screen: the rules' seam, the
// report to the host, the save slots, the places, the start gate, the first
// screen or the opening timeline, the tutorial's exit timeline, the tap
// ripple and the network-error hook.
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameSetting.h"
#include "core/tables/DocModel.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/tween/Tweens.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/res/SerializeHelper.h"
#include "online/boot/AntiAddictRules.h"
#include "online/boot/BootScreens.h"
#include "online/boot/LoginReport.h"
#include "online/boot/UIRoot.h"
#include "online/bridge/AndroidController.h"
#include "online/iap/IAPManager.h"
#include "online/server/ServerManager.h"

namespace {

constexpr int kOkDoc = 1;
constexpr int kOpeningDoc = 78;
constexpr int kSaveUnreadableDoc = 77;
constexpr int kFrontYardTutorial = 1;
constexpr int kNoticeTutorial = 5;
constexpr double kOpeningStart = 3.0;
constexpr float kExitOverDelay = 0.7f;
constexpr float kRestartDelay = 0.1f;

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

template <class T>
void SetActiveOf(const engine::Ref<T>& component, bool active) {
    // Switches the whole object the component sits on, not the component alone; a missing
    // component or object is skipped.
    if (T* c = component.Get()) {
        if (engine::GameObject* o = c->gameObject()) o->SetActive(active);
    }
}

// The template object a timeline player stands under.
engine::GameObject* TemplateOf(const engine::Ref<engine::TimelinePlayer>& player) {
    // Null when the player is unset or has no parent, so callers check the result before using it.
    engine::Transform* parent = player ? player->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

bool InBootPhase() {
    engine::Application* application = engine::Application::TryCurrent();
    engine::Scene* active = application ? application->sceneManager().GetActiveScene() : nullptr;
    // The active scene's name need only contain "Main". Without an application or an active scene
    // the answer is false, which sends a network error to the restart box.
    return active && active->name().find("Main") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- rules

void UIRoot::HandleAntiAddictSystem(int id_verify_state, int game_time_state, int age,
                                    std::function<void()> defaultAction, std::function<void()> passAction) {
    // Recorded before any decision, so the game knows the age and state even when the sign-in is
    // held below.
    if (GameManager* game = GameManager::Instance()) {
        game->playerAge = age;
        game->id_verify_state = id_verify_state;
    }
    // State 1 passes whatever game_time_state says, and state 0 passes only with game_time_state
    // 0. So (1, 5) and (0, 0) go on, while (0, 1) and (2, 0) are left to the rules.
    if (id_verify_state == 1) {
        // The overlay stays until the game starts.
        if (passAction) passAction();
        return;
    }
    if (id_verify_state == 0 && game_time_state == 0) {
        HideOverlay();
        if (passAction) passAction();
        return;
    }
    // The rules object may be unset, hence the test. Once set, it takes over both actions and
    // decides which one runs; this method does nothing more. Without rules neither action is
    // called.
    if (const AntiAddictRules::Rules& rules = AntiAddictRules::Get()) {
        rules(AntiAddictInput{id_verify_state, game_time_state, age}, std::move(defaultAction), std::move(passAction));
        return;
    }
    Log::E("Sign-in held by the play-time rules (state " + std::to_string(id_verify_state) + ", " +
           std::to_string(game_time_state) + "), which this build does not apply");
}

// ---------------------------------------------------------------- data

void UIRoot::ReqAllData(int newplayer, const std::string& openId) {
    ServerManager* server = ServerManager::Instance();
    // Without a server client the host still gets a report, with uid 0 and an empty name, but no
    // saves are requested.
    LoginReport report;
    report.uid = server ? server->UID : 0;
    report.username = server ? server->UserName : std::string();
    report.had_data = newplayer;
    report.openid = openId;
    // Made before the copy is shortened, since the host needs the whole open id. In the log an id
    // such as "abcdef" appears as "<6 bytes>".
    const std::string json = SerializeHelper::ToJson(report);
    // The open id of most kinds is an identity token: the log shows its length only.
    LoginReport logged = report;
    if (!logged.openid.empty()) logged.openid = "<" + std::to_string(logged.openid.size()) + " bytes>";
    Log::I(SerializeHelper::ToJson(logged));
    if (AndroidController* bridge = AndroidController::instance()) bridge->logined(json);

    ShowTips(kOpeningDoc, 3.0f);
    if (!server) return;
    server->ReqData(-1, Alive<bool>([this](bool loaded) {
        // The data bit stays unset, so the start gate remains closed although the sign-in bit is
        // already there. The player can sign in again, which leads back to this request.
        if (!loaded) {
            ShowMessage(DocText(kSaveUnreadableDoc));
            HideOverlay();
            SetLoginPanelState(true);
            if (LoginButton) LoginButton->SetInteractable(true);
            return;
        }
        LoginState |= kDataLoaded;
        if (GameManager* game = GameManager::Instance()) game->InitGameData();
        // Looked up again because the answer comes later, when the client seen at the time of the
        // request may be gone.
        if (ServerManager* again = ServerManager::Instance()) {
            again->ReqTime();
            again->ReqGetTarrowState();
        }
        const GameSetting* setting = GameSetting::Instance();
        const int channel = setting ? setting->channelType : 0;
        // Purchasing is set up for channels 0, 1 and 3 only. Missing settings count as 0 and so
        // are included.
        if (channel == 0 || channel == 1 || channel == 3) {
            if (IAPManager* store = IAPManager::instance()) store->InitializePurchasing();
        }
    }));
}

// ---------------------------------------------------------------- places

void UIRoot::PreLoadScene(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    std::vector<std::string> names = game->GetPreLoadScenes();
    // The loader is given exactly three places; the list is checked before it is moved away.
    if (names.size() != 3) {
        Log::E("The weather gave " + std::to_string(names.size()) + " places to load instead of three");
        return;
    }
    // The bit is set by the loader's end callback, not when loading begins, so the gate cannot
    // open on places still under way.
    ScenesManager::Instance()->PreLoadSceneAsync(std::move(names), Alive<>([this] { LoginState |= kPlacesLoaded; }));
}

// ---------------------------------------------------------------- start

void UIRoot::Update() {
    // Compares for equality with 1 | 2 | 4 = 7 and does not test a mask: 15 contains those bits
    // too, so a mask test would start the game again every frame.
    if (LoginState == kAllIn) StartGame();
    UpdateTapRipple();
}

void UIRoot::StartGame() {
    // Set before any screen opens, so the gate is shut for whatever follows. A bit that arrives
    // late changes nothing, because 15 already contains 1, 2 and 4.
    LoginState = kStarted;
    Log::I("The game starts");
    SetLoginPanelState(false);
    SetActive(LogoObj, false);
    SetActive(LegalObj, false);
    SetActiveOf(supportBtn, false);
    SetActiveOf(versionText, false);
    HideOverlay();

    BootScreens::Open(BootScreens::kGuide, UILevel::Guide);
    BootScreens::Open(BootScreens::kResTool, UILevel::TopMenu);

    GameManager* game = GameManager::Instance();
    // A player who finished the first tutorial goes to the front yard. Everyone else, including
    // the case without a GameManager, gets the opening.
    if (game && game->HasTutorialed(kFrontYardTutorial)) {
        EnterFrontYard();
    } else {
        PlayOpening();
    }
}

void UIRoot::EnterFrontYard() {
    if (engine::GameObject* own = TemplateOf(directorEnter)) {
        // Hides the object one level above the timeline's template, because the opening will not
        // play. EnterHouse, by contrast, hides only the template.
        if (engine::Transform* holder = own->transform()->parent()) holder->gameObject()->SetActive(false);
    }
    // Not called here but handed over in the PreChangeScene event, so its handler decides when the
    // change happens. It may run later, hence the Alive wrapper.
    std::function<void()> enter = Alive<>([this] {
        KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
        BootScreens::Open(BootScreens::kOutSide, UILevel::Level1);
        GameManager* game = GameManager::Instance();
        // Only players past tutorial 5 see the notice. OK clears it; any other button keeps the
        // text.
        if (!notice.empty() && game && game->HasTutorialed(kNoticeTutorial)) {
            MessageBox::Show(notice, Alive<MsgBoxBtnType>([this](MsgBoxBtnType button) {
                if (button == MsgBoxBtnType::OK) notice.clear();
            }));
        }
    });
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{enter});
}

void UIRoot::PlayOpening() {
    if (GameManager* game = GameManager::Instance()) {
        game->IsNewGuide = true;
        game->SpecialEvent = "";
    }
    engine::TimelinePlayer* player = directorEnter.Get();
    if (!player) {
        Log::E("No opening timeline; the house opens at once");
        EnterHouse();
        return;
    }
    // Subscribed before Play so that the stop cannot be missed. OnEnterStopped is the only way
    // from the timeline to the house.
    player->AddStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &UIRoot::OnEnterStopped));
    // Playback begins at 3.0 on the timeline, not at its start.
    player->SetTime(kOpeningStart);
    player->Play();
}

void UIRoot::OnEnterStopped(engine::TimelinePlayer& player) {
    // Binding the same object and method again names the handler that PlayOpening added. Left in
    // place, it would enter the house again at the next stop.
    player.RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &UIRoot::OnEnterStopped));
    EnterHouse();
}

void UIRoot::EnterHouse() {
    std::function<void()> enter = Alive<>([this] {
        // The opening's template is switched off only when the change is carried out, so it stays
        // up between PreChangeScene and that moment.
        if (engine::GameObject* own = TemplateOf(directorEnter)) own->SetActive(false);
        KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
        BootScreens::Open(BootScreens::kMain, UILevel::Level1);
    });
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{enter});
}

// ---------------------------------------------------------------- tutorial exit

void UIRoot::OnPlayNewGuideExit(int key, const engine::Payload& param) {
    (void)key;
    if (param.empty()) return;
    const auto* action = engine::PayloadPtr<std::function<void()>>(param, 0);
    // A first item that is not a callback empties the field, so the callback of an earlier exit
    // cannot run for this one.
    exitCallback = action ? *action : std::function<void()>();
    engine::TimelinePlayer* player = directorExit.Get();
    if (!player) {
        Log::E("No exit timeline; the tutorial's exit goes on without it");
        // Keeps the order of the normal path, callback first and then the over event, but without
        // the delay.
        if (exitCallback) exitCallback();
        KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExitOver);
        return;
    }
    // Switched on before Play, since OnExitStopped turns the template off at the end of each exit.
    if (engine::GameObject* own = TemplateOf(directorExit)) own->SetActive(true);
    player->AddStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &UIRoot::OnExitStopped));
    player->Play();
}

void UIRoot::OnExitStopped(engine::TimelinePlayer& player) {
    player.RemoveStopped(engine::TimelinePlayer::StoppedHandler::Bind(this, &UIRoot::OnExitStopped));
    if (exitCallback) {
        // A copy: the callback may start another exit.
        const std::function<void()> callback = exitCallback;
        callback();
    }
    // The over event is sent 0.7 after the callback, and the template is hidden only after that
    // event.
    engine::Tweens::DelayedCall(kExitOverDelay, Alive<>([this] {
                                    KEventSystem::SendEvent(GameSystemEvents::PlayNewGuideExitOver);
                                    if (engine::GameObject* own = TemplateOf(directorExit)) own->SetActive(false);
                                }),
                                true);
}

// ---------------------------------------------------------------- ripple

void UIRoot::UpdateTapRipple() {
    // Reacts to the release of button 0, not the press, so a held pointer draws nothing.
    if (!engine::Input::GetMouseButtonUp(0)) return;
    engine::Animator* ripple = ScreenClick.Get();
    if (!ripple) return;
    // If the animator is not on a RectTransform, or the point cannot be converted, the ripple
    // still plays where it last stood.
    auto* rect = dynamic_cast<engine::RectTransform*>(ripple->transform());
    engine::Canvas* canvas = rect ? rect->GetComponentInParent<engine::Canvas>() : nullptr;
    engine::Vector3 world;
    if (rect && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                    rect, engine::Input::primaryUpPosition(), canvas ? canvas->eventCamera() : nullptr, world)) {
        rect->SetPosition(world);
    }
    // Starts from time 0, so a quick second tap restarts the animation instead of letting the
    // first one run on.
    ripple->Play("click", 0, 0.0f);
}

// ---------------------------------------------------------------- network errors

void UIRoot::OnServerNetworkErrCB(const std::string& text) {
    // During boot the player can still sign in again, so the error only returns the controls. In
    // any other scene the way back is a restart.
    if (InBootPhase()) {
        if (LoginButton) LoginButton->SetInteractable(true);
        ShowMessage(text);
        // Before the switches arrived there is nothing to sign in to yet:
        // closing the box asks for them again instead.
        if (switchesAccepted_) SetLoginPanelState(true);
    } else {
        // This callback holds nothing of the boot screen and finds GameManager when it runs, so it
        // needs no Alive wrapper. Only OK restarts, 0.1 after the press.
        MessageBox::Show("", text, DocText(kOkDoc), [](MsgBoxBtnType button) {
            if (button != MsgBoxBtnType::OK) return;
            engine::Tweens::DelayedCall(kRestartDelay, [] {
                if (GameManager* game = GameManager::Instance()) game->RestartGame(1);
            }, true);
        });
    }
    // Runs after either branch: the failed request may have left the waiting overlay open, and it
    // would otherwise stay over the message.
    HideOverlay();
}
