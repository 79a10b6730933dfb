/*
 * Runs the front yard from each show until the player leaves for the house. OnShow resets the
 * scene and the widgets, then takes the first way that fits: first-run captions followed by the
 * arrival, the arrival at once for a present visitor, or a pending tip. The arrival ends in
 * ArrivalOver, which hands input to the full-screen tap area. House button, door and tap area all
 * meet in OnMainBtnClick, which sends the change of place as an event. Whether a visitor is there
 * is read from the game's record each time, not stored in the panel.
 */
#include "screens/frontyard/OutSidePanel.h"

#include <vector>

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/records/StateTypes.h"
#include "core/scenes/FrontEvent.h"
#include "core/scenes/NPCType.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/io/PreferenceStore.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/KUIEventListener.h"
#include "screens/frontyard/FrontYardHooks.h"

namespace {

// Preference flag: 1 means the tip about the creature being out is still to be shown. The code
// here reads it and sets it back to 0.
constexpr std::string_view kEnterTips = "EnterTips";
constexpr int kTimeDocBase = 14;    // + time of day: docs 15 to 17
constexpr int kSeasonDocBase = 10;  // + season: docs 11 to 14
// The icon ids are built like the doc ids: time of day 2 gives icon 112, season 3 gives icon 103.
constexpr int kTimeIconBase = 110;
constexpr int kSeasonIconBase = 100;

std::string DocText(int id) { return DocModel::Instance().GetDocFastById(id); }

// Null without a game manager or while it holds no record. The pointer leads into the manager's
// own data, so callers fetch it anew instead of keeping it.
const GameSystemInfo* GameInfo() {
    GameManager* game = GameManager::Instance();
    return game && game->GameInfo ? &*game->GameInfo : nullptr;
}

// A missing record counts as no visitor, which leaves the door as the way in.
bool VisitorPresent() {
    const GameSystemInfo* info = GameInfo();
    return info && info->VState == static_cast<int>(VisitorStateType::Exist);
}

void ShowClickTips(int docId, bool btnEnabled) {
    if (FrontYardHooks::showClickTips) {
        FrontYardHooks::showClickTips(DocText(docId), btnEnabled);
    } else {
        Log::W("OutSidePanel: no tip panel to show doc {0}", docId);
    }
}

void SetIcon(engine::Image* image, int iconId) {
    if (!image) return;
    AtlasManager* atlases = AtlasManager::Instance();
    image->SetSprite(atlases ? atlases->GetIconById(iconId) : nullptr);
    // The native size is taken from the sprite, so this comes after the sprite is set.
    image->SetNativeSize();
}

}  // namespace

void OutSidePanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("mainBtn", mainBtn);
    fields.ReadRef("emptyBtn", emptyBtn);
    fields.ReadRef("leftTop", leftTop);
    fields.ReadRef("daynight", daynight);
    fields.ReadRef("season", season);
    fields.ReadRef("weatherTouch", weatherTouch);
    fields.ReadRef("weatherTips", weatherTips);
    fields.ReadRef("testButton", testButton);
    fields.ReadRef("person", person);
}

void OutSidePanel::InitUI(const UIDataPtr& data) {
    mData = DataAs<OutSidePanelData>(data);
    if (!mData) mData = std::make_shared<OutSidePanelData>();
    if (engine::Button* calendar = leftTop.Get()) {
        KUIEventListener* relay = KUIEventListener::Get(calendar->gameObject());
        // The relay's handlers hold a Ref instead of a bare pointer and look the panel up at each
        // touch.
        const engine::Ref<OutSidePanel> self(this);
        relay->onPointerDown = [self](engine::PointerEventData&) {
            if (OutSidePanel* panel = self.Get()) panel->ShowWeatherTips();
        };
        const auto hide = [self](engine::PointerEventData&) {
            if (OutSidePanel* panel = self.Get()) panel->HideWeatherTips();
        };
        relay->onPointerUp = hide;
        // A finger can slide off the calendar before it lifts, so leaving the area hides the tip
        // as well.
        relay->onPointerExit = hide;
    }
    using Listener = engine::Button::ClickListener;
    // The house button is added as it stands; the other two are removed first.
    if (engine::Button* button = mainBtn.Get()) {
        button->onClick.AddListener(Listener::Bind(this, &OutSidePanel::OnMainBtnClick));
    }
    UGUIHelper::AddOnClickEvent(testButton.Get(), Listener::Bind(this, &OutSidePanel::OnTestButtonClick));
    UGUIHelper::AddOnClickEvent(emptyBtn.Get(), Listener::Bind(this, &OutSidePanel::OnEmptyBtnClick));
}

void OutSidePanel::RegisterUIEvent() {
    RegisterEvent(GameSystemEvents::OldManStateUpdate, OnEvent::Bind(this, &OutSidePanel::OnOldManStateUpdate));
    RegisterEvent(GameSystemEvents::PlayNewGuideExit, OnEvent::Bind(this, &OutSidePanel::OnPlayNewGuideExit));
    RegisterEvent(GameSystemEvents::PlayNewGuideExitOver, OnEvent::Bind(this, &OutSidePanel::OnPlayNewGuideExitOver));
}

void OutSidePanel::OnShow(const UIDataPtr& data) {
    // Registered here and not in RegisterUIEvent because OnHide takes it off again: taps on the
    // door count just while the front yard is shown.
    RegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &OutSidePanel::OnSceneButtonClick));
    UIPanel::OnShow(data);

    // The panel is shown many times, so whatever the last visit left behind is put back first: no
    // test button, no calendar tip, no tap area.
    if (engine::Button* button = testButton.Get()) button->gameObject()->SetActive(false);
    if (engine::Image* tip = weatherTouch.Get()) tip->gameObject()->SetActive(false);
    SetEmptyBtnInteractable(false);

    ShowVisitorByState();
    FrontEvent* front = FrontEvent::Instance();
    // The timeline is fetched from the scene on each show and its object stays hidden until
    // PlayVisitorArrival turns it on.
    mArrival = front ? front->KRAnim : engine::Ref<engine::TimelinePlayer>();
    if (engine::TimelinePlayer* arrival = mArrival.Get()) arrival->gameObject()->SetActive(false);

    ScenesManager::Instance()->SetSceneActive(0, true);

    GameManager* game = GameManager::Instance();
    // Without a game manager, 1 stands in for both values, giving icons 111 and 101.
    SetIcon(daynight.Get(), kTimeIconBase + (game ? game->GetTime() : 1));
    SetIcon(season.Get(), kSeasonIconBase + (game ? game->GetSeason() : 1));

    // The door starts enabled. Both ways that play the arrival disable it again, since the tap
    // area takes over once the arrival ends.
    SetDoorEnabled(true);

    // Tested before the visitor check, and it returns, so the arrival is not started twice in one
    // show. Clearing IsNewGuide sends the next show down the ordinary ways.
    if (game && game->IsNewGuide) {
        game->CompleteTutorial(kFirstTutorial);
        game->IsNewGuide = false;
        SetDoorEnabled(false);
        std::vector<std::string> lines;
        for (int id = kFirstRunFirstDoc; id <= kFirstRunLastDoc; ++id) lines.push_back(DocText(id));
        // Both branches below lead to this action: the caption hook gets it as its end action, and
        // without the hook it runs at once. The captions may outlast the panel, hence the Ref.
        std::function<void()> playArrival = [self = engine::Ref<OutSidePanel>(this)] {
            if (OutSidePanel* panel = self.Get()) panel->PlayVisitorArrival();
        };
        if (FrontYardHooks::showCaptions) {
            FrontYardHooks::showCaptions(std::move(lines), std::move(playArrival));
        } else {
            Log::W("OutSidePanel: no caption panel for the first run's lines");
            playArrival();
        }
        return;
    }

    if (VisitorPresent()) {
        SetDoorEnabled(false);
        PlayVisitorArrival();
        return;
    }

    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    // The flag is cleared only after the tip has been shown. If the creature's state is not
    // OutSide, the flag stays 1 and is looked at again on a later show.
    if (preferences.GetInt(kEnterTips, 0) == 1) {
        const GameSystemInfo* info = GameInfo();
        if (info && info->OState == static_cast<int>(TarrowStateType::OutSide)) {
            ShowClickTips(kCreatureOutDoc, true);
            preferences.SetInt(kEnterTips, 0);
        } else {
            Log::E("tips state error");
        }
    }
}

void OutSidePanel::OnHide() {
    UnRegisterEvent(GameSystemEvents::SceneButtonClick, OnEvent::Bind(this, &OutSidePanel::OnSceneButtonClick));
    UIPanel::OnHide();
}

void OutSidePanel::PlayVisitorArrival() {
    engine::TimelinePlayer* arrival = mArrival.Get();
    if (!arrival) {
        // No front-yard scene: the arrival is over at once.
        Log::W("OutSidePanel: the front yard has no arrival timeline");
        ArrivalOver();
        return;
    }
    arrival->gameObject()->SetActive(true);
    // Removing first leaves the handler attached once even if an earlier play did not reach its
    // stop; attached twice, it could run ArrivalOver twice.
    arrival->RemoveStopped(ArrivalStoppedHandler());
    arrival->AddStopped(ArrivalStoppedHandler());
    arrival->Play();
}

// Adding and removing both build the handler here, so the two always name the same object and
// method and removal finds what was added.
engine::TimelinePlayer::StoppedHandler OutSidePanel::ArrivalStoppedHandler() {
    return engine::TimelinePlayer::StoppedHandler::Bind(this, &OutSidePanel::OnArrivalStopped);
}

void OutSidePanel::OnArrivalStopped(engine::TimelinePlayer& player) {
    // The handler takes itself off first, so one play leads to one ArrivalOver.
    player.RemoveStopped(ArrivalStoppedHandler());
    ArrivalOver();
}

// The tip is opened with its own close button disabled, so the tap area must be switched on here
// or the tip would stay. Clearing the flag keeps the older tip about the creature being out from
// turning up after the visitor has been announced.
void OutSidePanel::ArrivalOver() {
    ShowClickTips(kVisitorArrivedDoc, false);
    engine::PreferenceStore::Default().SetInt(kEnterTips, 0);
    SetEmptyBtnInteractable(true);
}

// The tap area is switched off first, so a second tap does not start the change of place again.
// The tip is closed in any case, but the tap leads into the house only with a visitor present.
void OutSidePanel::OnEmptyBtnClick() {
    SetEmptyBtnInteractable(false);
    UIMgr::ClosePanel("MessageClickTips");
    if (VisitorPresent()) OnMainBtnClick();
}

void OutSidePanel::OnMainBtnClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot("button_09");
    // Declared as std::function and not auto, so the payload carries that type and not the
    // lambda's own. The lambda captures nothing of the panel and looks the hook up when it runs.
    std::function<void()> openHouse = [] {
        if (FrontYardHooks::openHouse) {
            FrontYardHooks::openHouse();
        } else {
            Log::E("OutSidePanel: no house screen to open");
        }
    };
    // The house is not opened here: the opening action travels as the first value of the event, so
    // listeners can clear up for the change of place.
    KEventSystem::SendEvent(GameSystemEvents::PreChangeScene, engine::Payload{openHouse, -1});
}

void OutSidePanel::OnTestButtonClick() {
    if (FrontYardHooks::openDeveloperPanel) {
        FrontYardHooks::openDeveloperPanel();
    } else {
        Log::W("OutSidePanel: no developer panel");
    }
}

void OutSidePanel::ShowWeatherTips() {
    if (engine::Image* tip = weatherTouch.Get()) tip->gameObject()->SetActive(true);
    GameManager* game = GameManager::Instance();
    const int time = game ? game->GetTime() : 1;
    const int seasonNow = game ? game->GetSeason() : 1;
    if (engine::Text* text = weatherTips.Get()) {
        // Time of day 2 and season 3 give docs 16 and 13, on two lines.
        text->SetText(DocText(kTimeDocBase + time) + "\r\n" + DocText(kSeasonDocBase + seasonNow));
    }
}

void OutSidePanel::HideWeatherTips() {
    if (engine::Image* tip = weatherTouch.Get()) tip->gameObject()->SetActive(false);
}

// The first payload value says what was tapped. An empty optional does not equal F2HDoor, so it is
// ignored. With a visitor present the door leads nowhere, and the tap area is the way in.
void OutSidePanel::OnSceneButtonClick(int, const engine::Payload& param) {
    if (param.empty()) return;
    const std::optional<NPCType> kind = engine::PayloadGet<NPCType>(param, 0);
    if (kind == NPCType::F2HDoor && !VisitorPresent()) OnMainBtnClick();
}

void OutSidePanel::OnOldManStateUpdate(int, const engine::Payload&) { ShowVisitorByState(); }

void OutSidePanel::OnPlayNewGuideExit(int, const engine::Payload&) {
    // Hiding the button's object takes the calendar's press area away too, until
    // PlayNewGuideExitOver brings it back.
    if (engine::Button* calendar = leftTop.Get()) calendar->gameObject()->SetActive(false);
}

void OutSidePanel::OnPlayNewGuideExitOver(int, const engine::Payload&) {
    if (engine::Button* calendar = leftTop.Get()) calendar->gameObject()->SetActive(true);
}

// Works both ways: the visitor's object is shown in the Exist state and hidden in any other.
// OnShow and the state event both call it, so a change while the panel is open shows at once.
void OutSidePanel::ShowVisitorByState() {
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Transform* visitor = scenes ? scenes->GetVisitor() : nullptr;
    if (visitor) visitor->gameObject()->SetActive(VisitorPresent());
}

void OutSidePanel::SetDoorEnabled(bool enabled) {
    FrontEvent* front = FrontEvent::Instance();
    // Only the collider is switched, so the door's object stays active while it takes no taps.
    if (engine::BoxCollider* door = front ? front->frontDoor.Get() : nullptr) door->SetEnabled(enabled);
}

void OutSidePanel::SetEmptyBtnInteractable(bool interactable) {
    if (engine::Button* button = emptyBtn.Get()) button->SetInteractable(interactable);
}

void OutSidePanel::ClearUIComponents() {
    // The timeline belongs to the scene, so the handler is taken off while mArrival still leads to
    // it; after the line that empties mArrival it could not be reached.
    if (engine::TimelinePlayer* arrival = mArrival.Get()) arrival->RemoveStopped(ArrivalStoppedHandler());
    mainBtn = nullptr;
    emptyBtn = nullptr;
    leftTop = nullptr;
    daynight = nullptr;
    season = nullptr;
    weatherTouch = nullptr;
    weatherTips = nullptr;
    testButton = nullptr;
    person = nullptr;
    mArrival = nullptr;
}

void OutSidePanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("OutSidePanel does not take messages: " + std::to_string(eventId));
}
