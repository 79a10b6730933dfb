// Start-up after sign-in: the state record and the collection, the heartbeat,
// the sub-systems' initialisation and the timed-transition check.
#include "core/game/GameManager.h"
#include "core/game/GameRequests.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/StoryModel.h"
#include "core/world/WeatherSystem.h"
#include "engine/core/app/Time.h"
#include "engine/io/PreferenceStore.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/singleton/ISingleton.h"

namespace {

// An id in the constants table, not the chance itself; SystemInit compares the value stored there
// with its draw.
constexpr int kSpecialEventChanceId = 1043;
constexpr const char* kSpecialEvent = "cutscene_hunt_01";
// "Could not load your save. Please sign in again."
constexpr int kSaveUnreadableDoc = 77;

}  // namespace

// Reads the state record first, because everything after it relies on GameInfo. started_ is set
// only once a record is there, so a refused start can be tried again while a second successful one
// is ignored.
void GameManager::InitGameData() {
    if (started_) {
        Log::W("InitGameData runs once per run; ignored");
        return;
    }
    SlotRead<GameSystemInfo> state = GameSaveUtil::Read<GameSystemInfo>(SaveDataType::SystemInfo);
    switch (state.state) {
        case SlotState::Ready: GameInfo = std::move(*state.record); break;
        // An empty slot is no error: a fresh record is initialised and saved at once, so that the
        // next read finds one.
        case SlotState::Empty: {
            GameSystemInfo fresh;
            fresh.GameSystemInfoInit();
            GameInfo = fresh;
            GameSaveUtil::Save(*GameInfo, SaveDataType::SystemInfo);
            break;
        }
        // Leaves before started_ is set, so neither the heartbeat nor the sub-systems start.
        case SlotState::Unreadable: StartUpRefused(state.error); return;
    }
    started_ = true;
    // Less strict than the state record: when Load returns nothing, the collection starts empty
    // and the game goes on.
    _CollectDetail = GameSaveUtil::Load<CollectDetail>(SaveDataType::Collect).value_or(CollectDetail{});
    StartCoroutine(Heartbeat());
    StartCoroutine(SystemInit());
}

void GameManager::StartUpRefused(const std::string& why) {
    // Playing on a fresh record would lose the player's game for good; the
    // server keeps its copy until it reads again.
    Log::E("The state record cannot be read; the game does not start: " + why);
    // The button is not looked at, so each way of answering the box leads to the restart.
    MessageBox::Show(kSaveUnreadableDoc, Guarded<MsgBoxBtnType>([this](MsgBoxBtnType) { RestartGame(1); }));
}

void GameManager::UpdateGameInfoFromServer() {
    SlotRead<GameSystemInfo> state = GameSaveUtil::Read<GameSystemInfo>(SaveDataType::SystemInfo);
    // Only a readable record replaces the live one. An empty slot counts as a failure here,
    // whereas InitGameData creates a record for it.
    if (state.state == SlotState::Ready) {
        GameInfo = std::move(*state.record);
        return;
    }
    Log::E("The server's state record cannot be read; the live record stays as it was");
}

engine::Routine GameManager::Heartbeat() {
    double last = engine::Time::RealtimeSinceStartup();
    for (;;) {
        co_await engine::NextFrame{};
        const double now = engine::Time::RealtimeSinceStartup();
        if (now - last > kHeartbeatSeconds) {
            // The next interval counts from this frame, not from the moment the request was due,
            // so a long stall is followed by one request and not by a burst.
            last = now;
            GameRequests::ReqTime();
        }
    }
}

engine::Routine GameManager::SystemInit() {
    // A copy: a sub-system's start-up must not change the list it is walked from.
    const std::vector<engine::Ref<engine::Component>> systems = Systems;
    for (const engine::Ref<engine::Component>& system : systems) {
        // Three frames before and three after each entry spread the start-up over time: the first
        // initialisation comes after 3 frames, the second after 9.
        co_await engine::WaitFrames{3};
        // Entries that are empty or no ISingleton are skipped, but still take their six frames.
        if (auto* singleton = dynamic_cast<ISingleton*>(system.Get())) singleton->OnSingletonInit();
        co_await engine::WaitFrames{3};
    }

    // Comes after the walk over the sub-systems, so that they are initialised before the
    // transitions send their events.
    CheckGameInfoState();

    const int draw = RandomDraw::Range(0, 1000);
    // The table value is in thousandths: with 50, draws from 0 to 49 pick the event, about 5
    // percent. Otherwise the name stays empty.
    SpecialEvent = draw < ConstDataModel::Instance().GetInt(kSpecialEventChanceId) ? kSpecialEvent : "";
    Log::I("过场动画 ： " + SpecialEvent);

    KEventSystem::SendEvent(GameSystemEvents::GameInitOver);
    // UpdateTaps ignores input until this flag is set, so no tap reaches the scene during the
    // initialisation.
    GameInitOver = true;

    _VisitorMail = GameSaveUtil::Load<VisitorMail>(SaveDataType::VisitorMail).value_or(VisitorMail{});
    // Fills a gap only: a system mail record that is already there is kept, while the visitor mail
    // above is replaced.
    if (!_SystemMail) _SystemMail = SystemMail{};
    if (GameInfo) Log::I("FemaleTarrowBringWood " + std::to_string(GameInfo->FemaleTarrowBringWood));
}

void GameManager::CheckGameInfoState() {
    if (!GameInfo) return;
    GameSystemInfo& info = *GameInfo;
    const std::int64_t t = GetCurrentTime();

    // A time of -1 means none is set. Writing it back, along with the new OMState, keeps this
    // transition from running twice.
    if (info.OMState == 1 && info.OMMakeOverTime != -1 && t >= info.OMMakeOverTime) {
        info.OMState = 2;
        info.OMMakeOverTime = -1;
        info.OState = 1;
        engine::PreferenceStore::Default().SetInt("EnterTips", 1);
        KEventSystem::SendEvent(GameSystemEvents::TarrowStateUpdate);
        KEventSystem::SendEvent(GameSystemEvents::OldManStateUpdate);
    }

    // Tested after the first transition, which sets OState to 1, so one call can run both: after a
    // long absence OMState goes from 1 through 2 to 3. TarrowBackTime keeps its value; OState 0
    // prevents a repeat.
    if (info.OState == 1 && info.TarrowBackTime != -1 && t >= info.TarrowBackTime) {
        info.OMState = 3;
        info.OState = 0;
        info.VState = 1;
        engine::PreferenceStore::Default().SetInt("EnterTips", 1);
        info.GamePause = true;
        // The time since the return counts as paused: a return at 1000 noticed at 1600 adds 600.
        info.GamePauseTime += t - info.TarrowBackTime;
        if (const Story* story = StoryModel::Instance().GetStoryById(info.RandomStoryId)) {
            // A story weather of -1 leaves the current weather alone.
            if (story->weather != -1) {
                if (WeatherSystem* weather = WeatherSystem::Existing()) weather->SetWeather(story->weather);
            }
        } else {
            // The visitor still comes; only the story's weather is unknown.
            Log::E("The pending story " + std::to_string(info.RandomStoryId) + " is not in the story table");
        }
        KEventSystem::SendEvent(GameSystemEvents::OldManStateUpdate);
    }

    // Saving and the update below happen on each check, even when neither transition ran.
    GameSaveUtil::Save(info, SaveDataType::SystemInfo);
    KEventSystem::SendEvent(GameSystemEvents::TarrowStateUpdate);
}
