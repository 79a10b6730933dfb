// The carving and visit cycle: the order, the finished dialogue, the count
// in advance, the album look, the speed-up and the time-skip item. Where the
// server decides (the order, the item) the rules work on a copy of the state
// record and the live one changes only from the server's answer.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameRequests.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/StateTypes.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/LevelModel.h"
#include "core/tables/models/StoryModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "core/tables/rows/Item.h"
#include "core/world/TimeUtil.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"

namespace {

// One round runs from the order to the finished visit. OnMakeWooden works out the carving and
// return times and sends them, and AfterOrder follows an accepted answer. When the visitor talks,
// ConfirmInAdvance saves an album that already counts the story, and OnCompleteTheDialogue settles
// that count, may raise the level and sets the old man to Idle for the next order. ApplySkip
// shortens the wait in between by lowering GamePauseTime, on the live record for AdSpeedUp and on
// a copy for UseItem.
constexpr int kOrderTutorialId = 4;
constexpr int kLastTutorialId = 7;
constexpr int kFirstCarvingSecondsId = 1020;
constexpr int kMateWorkFactorId = 1028;
constexpr int kMateAwayFactorId = 1029;
constexpr int kNotificationPromptDoc = 135;
constexpr int kOrderRefusedDoc = 136;
constexpr float kNotificationPromptSeconds = 3.0f;
// An order whose answer never came (a failure runs no completion) stops
// blocking the next one after the waiting overlay's own time-out.
constexpr float kOrderGuardSeconds = 30.0f;

constexpr int Int(OldManStateType state) { return static_cast<int>(state); }

bool AnyNew(const std::vector<Collect>& collection) {
    return std::any_of(collection.begin(), collection.end(), [](const Collect& entry) { return entry.isnew; });
}

// The pointer goes into the vector itself, so adding an entry can leave it dangling. Callers
// finish with it before any push_back.
Collect* EntryOf(std::vector<Collect>& collection, int storyId) {
    auto found = std::find_if(collection.begin(), collection.end(),
                              [storyId](const Collect& entry) { return entry.storyId == storyId; });
    return found == collection.end() ? nullptr : &*found;
}

// For refusals the player has to see. A second tap or a busy old man is only logged.
void RefuseOrder(const std::string& why) {
    Log::E("The carving order is refused: " + why);
    MessageBox::Show(kOrderRefusedDoc);
}

}  // namespace

// Payload slots 0 and 1 must hold the blank and the scent. Slot 2 is an optional item, passed on
// as -1 when absent, and slot 4 is the season, 1 by default. Every early return comes before the
// guard is set, so a refused order leaves both the guard and the live record as they were.
void GameManager::OnMakeWooden(int key, const engine::Payload& param) {
    (void)key;
    const WoodCarving* blank = engine::PayloadPtr<WoodCarving>(param, 0);
    const WoodCarving* scent = engine::PayloadPtr<WoodCarving>(param, 1);
    if (!blank || !scent) {
        Log::E("MakeWooden needs a blank and a scent");
        return;
    }
    const Item* item = engine::PayloadPtr<Item>(param, 2);
    const int itemId = item ? item->id : -1;
    const int season = engine::PayloadGetOr<int>(param, 4, 1);
    if (!GameInfo) {
        Log::E("MakeWooden before the state record exists");
        return;
    }
    // One order at a time: a second tap while the first waits for its answer,
    // or an order while the old man is busy, would start a carving twice.
    if (ordering_) {
        Log::W("A carving order is already on its way");
        return;
    }
    if (GameInfo->OMState != Int(OldManStateType::Idle)) {
        Log::W("The old man is not free; the carving order is ignored");
        return;
    }

    GameSystemInfo copy;
    copy.Copy(*GameInfo);
    if (std::find(copy.tutoialList.begin(), copy.tutoialList.end(), kOrderTutorialId) == copy.tutoialList.end()) {
        copy.tutoialList.push_back(kOrderTutorialId);
    }
    const int level = season == 1 ? copy.Level : copy.Level2;
    // This row also supplies makeTime and waitTime for the durations below, except on the first
    // carving.
    const Level* row = LevelModel::Instance().GetRandomLevel(season, level, scent->id, itemId);
    if (!row) {
        RefuseOrder("no level row");
        return;
    }
    copy.LastPerfumeLevel = scent->level;
    const Story* story = StoryModel::Instance().GetRandomStoryByLevel(season, *row, blank->id, itemId);
    if (!story) {
        RefuseOrder("no story to bring");
        return;
    }
    copy.RandomStoryId = story->id;
    copy.OMState = Int(OldManStateType::Work);

    const ConstDataModel& constants = ConstDataModel::Instance();
    if (copy.GamePause) {
        // The very first carving starts the clock at the game's start time.
        const std::int64_t s = TimeUtil::GetCurrentTime();
        copy.GamePause = false;
        // The pause must be worked out before the start time that uses it. With GameStartTime
        // 1000, no pause so far and s at 1600, the pause becomes 600 and the carving starts at
        // 1600 - 600 = 1000. If c were 60, it would end at 1060 and the return would fall at 1120.
        copy.GamePauseTime = s - copy.GameStartTime - copy.GamePauseTime;
        const std::int64_t c = constants.GetInt(kFirstCarvingSecondsId);
        copy.OMMakeStartTime = s - copy.GamePauseTime;
        copy.OMMakeOverTime = copy.OMMakeStartTime + c;
        copy.TarrowBackTime = copy.OMMakeOverTime + c;
    } else {
        // Without a mate both factors stay 1 and the row's times apply unchanged.
        float d = 1.0f;
        float w = 1.0f;
        if (copy.HasWife) {
            d = constants.GetFloat(kMateWorkFactorId);
            w = constants.GetFloat(kMateAwayFactorId);
        }
        const std::int64_t t = GetCurrentTime();
        copy.OMMakeStartTime = t;
        // The fraction is dropped: a factor of 0.5 on a makeTime of 25 gives 12 seconds, not 12.5.
        // The return is counted from the end of the carving, so with t at 1000 and 15 seconds of
        // waiting the times are 1012 and 1027.
        copy.OMMakeOverTime = t + static_cast<std::int64_t>(std::trunc(d * static_cast<float>(row->makeTime)));
        copy.TarrowBackTime =
            copy.OMMakeOverTime + static_cast<std::int64_t>(std::trunc(w * static_cast<float>(row->waitTime)));
    }
    copy.OState = 0;

    const std::string json = engine::json::WriteRecord(copy);
    Log::I("Save json " + json);
    // Checked before the guard goes up. Otherwise nothing would be sent, and further orders would
    // be blocked until the timer ran out.
    if (!GameRequests::reqMakeWood) {
        RefuseOrder("no server client");
        return;
    }
    // The guard lifts on the answer, either way; the timer only stands in for
    // an answer that never comes, and never lifts a later order's guard.
    ordering_ = true;
    // Say order 1 is refused after 5 seconds and order 2 goes out at 10. The first timer fires at
    // 30, finds the serial at 2 and leaves the guard alone.
    const int order = ++orderSerial_;
    DelayedCall(kOrderGuardSeconds, [this, order] {
        if (order == orderSerial_) ordering_ = false;
    });
    GameRequests::reqMakeWood(blank->id, scent->id, itemId, json,
                              Guarded<>([this] {
                                  // Lifted before AfterOrder sends its events, so a listener does
                                  // not find the guard still up.
                                  ordering_ = false;
                                  AfterOrder();
                              }),
                              Guarded<>([this] {
                                  Log::W("The carving order came back refused");
                                  ordering_ = false;
                              }));
}

// Runs only after an accepted order. The copy that was sent is not handed over, so what follows
// works with the live record as it stands by then.
void GameManager::AfterOrder() {
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    KEventSystem::SendEvent(GameSystemEvents::SendMakeEventSuccess);
    SaveGameInfo();
    DelayedCall(kNotificationPromptSeconds, [this] {
        // Tested when the delay is over rather than when it starts, so a setting or tutorial
        // changed in those seconds counts.
        if (GameInnerSetting::Instance().userAllowNotification() || !HasTutorialed(kLastTutorialId)) return;
        MessageBox::ShowWithCancel(kNotificationPromptDoc, [](MsgBoxBtnType button) {
            // Any other button leaves the setting off, so the question comes back after a later
            // order.
            if (button != MsgBoxBtnType::OK) return;
            GameInnerSetting::Instance().userAllowNotification(true);
            GameRequests::InitNotification();
        });
    });
}

void GameManager::OnCompleteTheDialogue(int key, const engine::Payload& param) {
    (void)key;
    (void)param;
    if (!GameInfo) return;
    GameSystemInfo& info = *GameInfo;
    // The visit is closed before the story id is checked, so even a bad id leaves the old man free
    // for the next order.
    info.VState = 0;
    info.OMState = Int(OldManStateType::Idle);
    if (info.RandomStoryId <= 0) {
        Log::E("记录的故事id错误");
        return;
    }

    std::vector<Collect>& collection = GetCollect();
    if (!collection.empty()) info.GamePause = false;
    // The time since the return is added to the pause, so the visit costs no game time. With a
    // return at 5000 and the clock at 5300, the pause grows by 300. TarrowBackTime has to be read
    // here before it is reset to -1.
    info.GamePauseTime += GetCurrentTime() - info.TarrowBackTime;
    info.TarrowBackTime = -1;

    const int storyId = info.RandomStoryId;
    const int season = StoryModel::GetSeasonByStoryId(storyId);
    if (Collect* entry = EntryOf(collection, storyId)) {
        // An entry counted in advance once and never finished (the dialogue
        // was left, the game restarted) is the story's first finish.
        const bool firstFinish = entry->isadv && entry->count <= 1;
        // A visit counted in advance is already in the count. A story at 2 was raised to 3 by
        // ConfirmInAdvance and stays at 3 here, with only the mark removed.
        if (!entry->isadv) ++entry->count;
        entry->isadv = false;
        info.RepeatCount = firstFinish ? 0 : info.RepeatCount + 1;
    } else {
        // A first visit arrives here because ConfirmInAdvance adds a new story to its saved copy
        // only, not to the live album.
        collection.push_back(Collect{storyId, 1, true, false});
        info.RepeatCount = 0;
    }
    if (IsAllCollected(season)) info.RepeatCount = 0;
    info.RandomStoryId = -1;

    if (StoryModel::Instance().CheckConditionForNextLevel(true, season)) {
        const int maxLevel = LevelModel::Instance().GetMaxLevel(season);
        int& level = season == 1 ? info.Level : info.Level2;
        // At the highest level the value stays put, though UnLockPerfume is still looked up again.
        level = std::min(level + 1, maxLevel);
        UnLockPerfume = WoodCarvingModel::Instance().GetPerfumeByLevel(level, season);
    }

    SaveGameInfo();
    // The album is read when the save runs, so a retry writes its contents at that moment.
    SaveGameInfoConfirm([this](std::function<void(bool)> done) {
        if (!_CollectDetail) _CollectDetail = CollectDetail{};
        GameSaveUtil::Save(*_CollectDetail, SaveDataType::Collect, std::move(done));
    });
    KEventSystem::SendEvent(GameSystemEvents::OldManStateUpdate);
    KEventSystem::SendEvent(GameSystemEvents::CollectListUpdate, {AnyNew(GetCollect())});
}

// Saves the album as if the dialogue were over, so a story left halfway is still on record.
void GameManager::ConfirmInAdvance() {
    // Album replays and developer plays open the dialogue too: only a visitor
    // the old man listens to is counted.
    if (!GameInfo || GameInfo->OMState != Int(OldManStateType::Listening) || GameInfo->VState != 1) return;
    const int storyId = GameInfo->RandomStoryId;
    std::vector<Collect>& live = GetCollect();
    CollectDetail advance;
    if (storyId > 0) {
        if (Collect* entry = EntryOf(live, storyId)) {
            // The live entry carries the raise too, as the copy shares it.
            if (!entry->isadv) {
                ++entry->count;
                entry->isadv = true;
            }
            advance.collectList = live;
        } else {
            advance.collectList = live;
            advance.collectList.push_back(Collect{storyId, 1, true, true});
        }
    } else {
        advance.collectList = live;
    }
    // The album is captured by value, so a retry writes this snapshot even if the live list has
    // moved on.
    SaveGameInfoConfirm(
        [advance = std::move(advance)](std::function<void(bool)> done) {
            GameSaveUtil::Save(advance, SaveDataType::Collect, std::move(done));
        },
        [] { Log::E("Save Ok"); });
}

void GameManager::OnCollectItemClick(int key, const engine::Payload& param) {
    (void)key;
    const int storyId = engine::PayloadGetOr<int>(param, 0, -1);
    std::vector<Collect>& collection = GetCollect();
    if (Collect* entry = EntryOf(collection, storyId); entry && entry->isnew) {
        entry->isnew = false;
        entry->isadv = false;
    }
    // Saved and announced even if no entry matched or the entry was no longer new.
    GameSaveUtil::Save(*_CollectDetail, SaveDataType::Collect);
    KEventSystem::SendEvent(GameSystemEvents::CollectListUpdate, {AnyNew(collection)});
}

// Lowering the pause moves the clock forward, by at most kMaxSkipSeconds and not beyond the
// return. If the limit were 3600, a return 1000 seconds away would skip 1000 and one 5000 away
// would skip 3600. Without a return time the full limit applies. The current time comes from the
// live record even when info is a copy, so the copy has to be fresh.
void GameManager::ApplySkip(GameSystemInfo& info) const {
    std::int64_t d = kMaxSkipSeconds;
    if (info.TarrowBackTime > 0) {
        const std::int64_t left = info.TarrowBackTime - GetCurrentTime();
        if (left < kMaxSkipSeconds) d = left;
    }
    info.GamePauseTime -= d;
}

void GameManager::AdSpeedUp() {
    if (!GameInfo) return;
    if (GameInfo->OMState != Int(OldManStateType::Work) && GameInfo->OMState != Int(OldManStateType::Rest)) return;
    ApplySkip(*GameInfo);
}

void GameManager::UseItem(int itemId) {
    if (itemId == -1 || !GameInfo) return;
    if (GameInfo->OMState != Int(OldManStateType::Work) && GameInfo->OMState != Int(OldManStateType::Rest)) return;
    if (!GameRequests::reqUseItem) return;
    GameSystemInfo copy;
    copy.Copy(*GameInfo);
    ApplySkip(copy);
    GameRequests::reqUseItem(itemId, engine::json::WriteRecord(copy), Guarded<>([this] {
                                 // An accepted use saves the bag as it is held here. The count is
                                 // not lowered in this callback, and an absent bag is created
                                 // first because the save dereferences it.
                                 if (!_AttachmentDetail) _AttachmentDetail = AttachmentDetail{};
                                 GameSaveUtil::Save(*_AttachmentDetail, SaveDataType::Attachment);
                                 KEventSystem::SendEvent(GameSystemEvents::SpecialItemUsed);
                             }));
}
