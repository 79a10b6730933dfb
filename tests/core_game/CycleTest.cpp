// The carving and visit cycle on the game's own tables, with the server's
// answers scripted at the game's request seam: each request waits in a list
// until the test answers it as the server's answer handler would (state into
// slot 0 and reloaded, then the completion).
#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/game/GameRequests.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/StateTypes.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "core/tables/rows/Item.h"
#include "core/world/TimeUtil.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/KEventSystem.h"
#include "framework/message/MessageBox.h"

namespace gametest {
namespace {

// Plays carving and visits through a started GameManager: a stored state goes into the save slots,
// StartUp loads it, events drive the game, and the live record, the saves and the watched events
// are compared. Order sends MakeWooden, the request lands in orders_, and Accept or the refused
// callback plays the server's part. SetSlot has to come before StartUp, which reads the slots. Two
// clocks are moved separately: the server time, which carving, visits and letters follow, and the
// app's manual clock, which runs the order's time-out and the notification prompt.
constexpr int kFirstStory = 101;
constexpr int kFirstCarvingSeconds = 60;  // constant 1020

// One request held back at the seam. An item request uses the same struct with blank and scent 0
// and an empty refused, so refused may be called for carving orders only.
struct PendingOrder {
    int blank = 0;
    int scent = 0;
    int item = 0;
    std::string state;
    GameRequests::Done done;
    GameRequests::Done refused;
};

class CycleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The request is parked, not answered, so a test can look at the game while an order is
        // open and choose the answer and its moment.
        GameRequests::reqMakeWood = [this](int blank, int scent, int item, const std::string& state,
                                           GameRequests::Done done, GameRequests::Done refused) {
            orders_.push_back({blank, scent, item, state, std::move(done), std::move(refused)});
        };
        GameRequests::reqUseItem = [this](int item, const std::string& state, GameRequests::Done done) {
            orders_.push_back({0, 0, item, state, std::move(done), nullptr});
        };
    }

    // The server accepted: its copy of the state becomes slot 0 and the live record.
    void Accept(PendingOrder& order) {
        // Slot, reload, then completion: the completion runs against the live record, which must
        // already hold the accepted state.
        SetSlot(SaveDataType::SystemInfo, order.state);
        Game()->UpdateGameInfoFromServer();
        // Moved into a local before the call. If the completion sent another order, orders_ could
        // grow and the reference passed in would dangle.
        GameRequests::Done done = std::move(order.done);
        if (done) done();
    }

    // Sends the order as an event with five values by position: blank row, scent row, item, 30 and
    // season. A failed assertion in here leaves Order but not the calling test, which is why
    // callers check orders_ afterwards.
    void Order(int blank = 101, int scent = 201, const Item* item = nullptr, int season = 1) {
        const WoodCarving* b = WoodCarvingModel::Instance().GetWoodCarvingById(blank);
        const WoodCarving* s = WoodCarvingModel::Instance().GetWoodCarvingById(scent);
        ASSERT_TRUE(b && s);
        engine::Payload payload{*b, *s};
        if (item) {
            payload.push_back(*item);
        } else {
            // An empty value holds the item's place, so the season stays at index 4.
            payload.push_back(std::any{});
        }
        payload.push_back(30);
        payload.push_back(season);
        KEventSystem::SendEvent(GameSystemEvents::MakeWooden, payload);
    }

    // What the boot screen would find at the next start: the slots as last
    // saved, then a restart and a start-up of the new run.
    GameManager& RestartAndStartUp() {
        for (SaveDataType slot : {SaveDataType::SystemInfo, SaveDataType::Collect, SaveDataType::VisitorMail}) {
            const std::vector<PendingSave*> sent = SavesOf(slot);
            // The latest save wins. A slot that was not saved keeps what it held before.
            if (!sent.empty()) SetSlot(slot, sent.back()->json);
        }
        // Has to be taken before the restart, as Game() returns the new manager later. The
        // reference turns null when the old manager is destroyed, and the loop waits for both: the
        // old one gone and a new one there.
        const engine::Ref<GameManager> old(Game());
        Game()->RestartGame(1);
        for (int frame = 0; frame < 10 && (old.Get() || !Game()); ++frame) Step();
        EXPECT_TRUE(Game() && !old.Get()) << "the restart brought no new game manager";
        Watch(GameSystemEvents::GameInitOver);
        Game()->InitGameData();
        // Initialisation runs over several frames; the limit turns a start-up that never ends into
        // a failed check instead of a hang.
        for (int frame = 0; frame < 200 && !Game()->GameInitOver; ++frame) Step();
        EXPECT_TRUE(Game()->GameInitOver);
        // Callers must switch to this reference, because one taken before the restart points to a
        // destroyed manager.
        return *Game();
    }

    // Moves the server time alone; timers on the app's manual clock do not come due through it.
    void AdvanceServerClock(std::int64_t seconds) { TimeUtil::ServerTime += seconds; }

    // Looks the manager up on every call, so it stays usable across a restart, unlike a kept
    // pointer.
    const GameSystemInfo& Info() { return *Game()->GameInfo; }

    std::vector<PendingOrder> orders_;
};

GameSystemInfo StateOf(const std::string& json) {
    GameSystemInfo info;
    EXPECT_TRUE(engine::json::ReadRecord(json, info)) << json;
    return info;
}

// Runs one player from the first dialogue to the first visitor's story. The steps build on each
// other, since each restart loads what the previous steps saved.
TEST_F(CycleTest, ANewPlayerPlaysThroughTheFirstStoryAndTheFirstCarvingAcrossRestarts) {
    GameManager* game = &StartUp();
    ASSERT_EQ(static_cast<int>(OldManStateType::Listening), Info().OMState);
    ASSERT_EQ(kFirstStory, Info().RandomStoryId);
    const std::int64_t startTime = Info().GameStartTime;

    // The dialogue opens: counted in the server's copy only.
    game->ConfirmInAdvance();
    ASSERT_EQ(1u, SavesOf(SaveDataType::Collect).size());
    CollectDetail advance;
    ASSERT_TRUE(engine::json::ReadRecord(SavesOf(SaveDataType::Collect)[0]->json, advance));
    // The saved album already has the story with isadv set while the live album is still empty.
    // The live one gets it when the dialogue completes.
    ASSERT_EQ(1u, advance.collectList.size());
    EXPECT_TRUE(advance.collectList[0].isadv);
    EXPECT_TRUE(game->GetCollect().empty());
    EXPECT_FALSE(game->HasCollected(kFirstStory));
    EXPECT_TRUE(game->HasCollectedInShow(kFirstStory) == false);

    // It finishes: the album holds it, the clock stays stopped and reads -1.
    Watch(GameSystemEvents::CollectListUpdate);
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(0, Info().OMState);
    EXPECT_EQ(0, Info().VState);
    EXPECT_TRUE(Info().GamePause);
    EXPECT_EQ(-1, Info().TarrowBackTime);
    EXPECT_EQ(-1, game->GetCurrentTime());
    EXPECT_TRUE(game->HasCollected(kFirstStory));
    EXPECT_EQ(0, Info().RepeatCount);
    EXPECT_EQ(-1, Info().RandomStoryId);
    ASSERT_EQ(1, Seen(GameSystemEvents::CollectListUpdate));
    EXPECT_TRUE(engine::PayloadGetOr<bool>(PayloadsOf(GameSystemEvents::CollectListUpdate)[0], 0, false));

    // Its letter, written while the clock reads -1.
    game->SaveStoryEnding(1011);
    ASSERT_EQ(1u, game->_VisitorMail->mails.size());
    // A letter is due 600 s after the clock's reading at the time of writing, here -1 + 600 = 599.
    // That is ahead of the stopped clock, but far behind it once the clock runs from
    // GameStartTime.
    EXPECT_EQ(600 - 1, game->_VisitorMail->mails[0].validTime);
    EXPECT_FALSE(game->HasNewMail()) << "not visible while the clock stands at -1";

    // The first carving: 60 s of work, 60 s away, the clock starts at the game's start.
    Watch(GameSystemEvents::SendMakeEventSuccess);
    Order();
    ASSERT_EQ(1u, orders_.size());
    EXPECT_EQ(0, Info().OMState) << "the live record waits for the server";
    Order();
    EXPECT_EQ(1u, orders_.size()) << "a second tap sends no second order";
    // The order carries the complete next state as JSON. It is parsed into a copy of its own,
    // which also serves as the reference after the restarts below.
    const GameSystemInfo sent = StateOf(orders_[0].state);
    EXPECT_EQ(1, sent.OMState);
    EXPECT_FALSE(sent.GamePause);
    // The clock has not run yet, so work starts at GameStartTime itself. With S for that time, the
    // work ends at S + 60 and the return is at S + 120.
    EXPECT_EQ(startTime, sent.OMMakeStartTime);
    EXPECT_EQ(sent.OMMakeStartTime + kFirstCarvingSeconds, sent.OMMakeOverTime);
    EXPECT_EQ(sent.OMMakeOverTime + kFirstCarvingSeconds, sent.TarrowBackTime);
    EXPECT_NE(-1, sent.RandomStoryId);
    EXPECT_NE(std::find(sent.tutoialList.begin(), sent.tutoialList.end(), 4), sent.tutoialList.end());
    // Counted before the answer, to show that accepting an order saves the state exactly once
    // more.
    const std::size_t statesSaved = SavesOf(SaveDataType::SystemInfo).size();
    Accept(orders_[0]);
    EXPECT_EQ(1, Seen(GameSystemEvents::SendMakeEventSuccess));
    EXPECT_EQ(1, Info().OMState);
    EXPECT_FALSE(game->IsOrdering());
    EXPECT_EQ(statesSaved + 1, SavesOf(SaveDataType::SystemInfo).size());
    EXPECT_EQ(startTime, game->GetCurrentTime());
    EXPECT_TRUE(game->HasNewMail()) << "the letter shows once the clock runs";

    // Work time passes in steps, each seen by the next start only.
    AdvanceServerClock(30);
    // The running total decides the state. After 30 s the work of 60 s is unfinished (1), after 61
    // s it is done and the carver is away (2), and after 122 s the return at 120 s has passed (3).
    game = &RestartAndStartUp();
    EXPECT_EQ(1, Info().OMState);
    AdvanceServerClock(31);
    game = &RestartAndStartUp();
    EXPECT_EQ(2, Info().OMState);
    EXPECT_EQ(1, Info().OState);
    AdvanceServerClock(61);
    game = &RestartAndStartUp();
    EXPECT_EQ(3, Info().OMState);
    EXPECT_EQ(1, Info().VState);
    // On the return the clock is paused at the return time, not at the 122 s that really passed,
    // so time spent with a waiting visitor does not count.
    EXPECT_EQ(sent.TarrowBackTime, game->GetCurrentTime()) << "the clock stands at the return";
    AdvanceServerClock(500);
    game = &RestartAndStartUp();
    EXPECT_EQ(sent.TarrowBackTime, game->GetCurrentTime()) << "still standing after a later restart";

    // The visitor's story: collected once; the clock runs on from the return.
    const int story = Info().RandomStoryId;
    // The drawn story may be the first one again. It is then in the album already and the size
    // must not grow; another story adds one entry.
    const std::size_t before = game->GetCollect().size();
    game->ConfirmInAdvance();
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(before + (story == kFirstStory ? 0 : 1), game->GetCollect().size());
    EXPECT_FALSE(Info().GamePause);
    // Resuming leaves out the whole wait, including the 500 s above, so the clock goes on from the
    // return without a jump.
    EXPECT_EQ(sent.TarrowBackTime, game->GetCurrentTime());
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(before + (story == kFirstStory ? 0 : 1), game->GetCollect().size())
        << "a second completion without a pending story collects nothing";
}

// A player between carvings, with the clock running, at level 1 of season 1.
GameSystemInfo FreePlayer() {
    GameSystemInfo info;
    const std::int64_t now = TimeUtil::GetCurrentTime();
    info.OMState = 0;
    info.OMMakeOverTime = -1;
    info.TarrowBackTime = -1;
    // With no story pending, a completed dialogue collects nothing. Tests that want a visit must
    // set a story here, as ListeningTo does.
    info.RandomStoryId = -1;
    info.GameStartTime = now - 5000;
    info.GamePauseTime = 1000;
    info.Level = 1;
    info.tutoialList = {1, 2, 3, 4, 5, 6, 7};
    return info;
}

// Builds the stored album. An entry reads: story id, count, the new mark, isadv.
std::string Album(std::initializer_list<Collect> entries) {
    CollectDetail detail;
    detail.collectList = entries;
    return engine::json::WriteRecord(detail);
}

TEST_F(CycleTest, WithTheMateTheLevelRowsTimesAreShortened) {
    GameSystemInfo stored = FreePlayer();
    stored.HasWife = true;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    // With these two stories the level row's times apply. The season 1 order in the long test
    // above, with one story collected, got 60 s instead.
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}, {102, 1, false, false}}));
    GameManager& game = StartUp();
    const std::int64_t t = game.GetCurrentTime();
    Order();
    ASSERT_EQ(1u, orders_.size());
    const GameSystemInfo sent = StateOf(orders_[0].state);
    // Level row 1: 90 s of work and 90 s away, times 0.8 and 0.7.
    EXPECT_EQ(t, sent.OMMakeStartTime);
    EXPECT_EQ(t + 72, sent.OMMakeOverTime);
    // The shortened times add up: 90 * 0.8 = 72 s of work, then 90 * 0.7 = 63 s away, so the
    // return is 135 s after the order.
    EXPECT_EQ(t + 72 + 63, sent.TarrowBackTime);
    EXPECT_EQ(1, sent.LastPerfumeLevel);
}

// FreePlayer has a level in season 1 only. The order must stop before a request is sent, and the
// player gets a message box instead of silence.
TEST_F(CycleTest, AnOrderWithoutALevelInTheSeasonIsRefusedAndTold) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    StartUp();
    Order(111, 211, nullptr, 2);
    EXPECT_TRUE(orders_.empty()) << "Level2 0: no row of season 2 may be picked";
    EXPECT_TRUE(MessageBox::IsShow());
}

TEST_F(CycleTest, ASeason2OrderPicksASeason2Row) {
    GameSystemInfo stored = FreePlayer();
    // Level is the level in season 1 and Level2 the one in season 2, so this one line separates
    // the order from the refused one above.
    stored.Level2 = 1;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}}));
    GameManager& game = StartUp();
    const std::int64_t t = game.GetCurrentTime();
    Order(111, 211, nullptr, 2);
    ASSERT_EQ(1u, orders_.size());
    const GameSystemInfo sent = StateOf(orders_[0].state);
    EXPECT_EQ(t + 240, sent.OMMakeOverTime) << "season 2, level 1 row";
    // Season 2 stories have ids from 1000 up, so a smaller id would mean that the draw used the
    // wrong season's stories.
    EXPECT_GE(sent.RandomStoryId, 1000);
}

TEST_F(CycleTest, AnOrderThatIsNeverAnsweredStopsBlockingAfterTheOverlaysTimeOut) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}}));
    GameManager& game = StartUp();
    Order();
    ASSERT_TRUE(game.IsOrdering());
    // The guard against a second order is lifted by a timer on the app's clock. The steps after it
    // give the timer a chance to run, as moving the clock alone calls nothing.
    app_->manualClock()->Advance(31.0);
    Step(2);
    EXPECT_FALSE(game.IsOrdering());
    Order();
    EXPECT_EQ(2u, orders_.size());
}

// A refusal is an answer: the next order goes at once, and the first
// order's timer later leaves the second order's guard in place.
TEST_F(CycleTest, AfterARefusedOrderTheNextOrderGoesAtOnce) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}}));
    GameManager& game = StartUp();
    Order();
    ASSERT_EQ(1u, orders_.size());
    // Checked before use because calling an empty std::function throws.
    ASSERT_TRUE(orders_[0].refused) << "the order hears its refusal";
    app_->manualClock()->Advance(10.0);
    Step(2);
    orders_[0].refused();
    EXPECT_FALSE(game.IsOrdering());
    EXPECT_EQ(static_cast<int>(OldManStateType::Idle), game.GameInfo->OMState) << "nothing of the order is applied";
    Order();
    ASSERT_EQ(2u, orders_.size()) << "the second order went at once";
    EXPECT_TRUE(game.IsOrdering());
    // The first order was sent at 0 s and refused at 10 s, and the second went at 10 s. Now it is
    // 31 s: the first order's timer is past due, while the second order is only 21 s old and must
    // still block.
    app_->manualClock()->Advance(21.0);
    Step(2);
    EXPECT_TRUE(game.IsOrdering()) << "the first order's timer lifted the second order's guard";
    Order();
    EXPECT_EQ(2u, orders_.size());
}

TEST_F(CycleTest, TheNotificationPromptComesThreeSecondsAfterAnAcceptedOrder) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}}));
    StartUp();
    Order();
    ASSERT_EQ(1u, orders_.size());
    Accept(orders_[0]);
    // 2.9 s is just short of the three seconds and the further 0.2 s makes 3.1 s, so the two
    // checks enclose the moment the prompt comes.
    app_->manualClock()->Advance(2.9);
    Step();
    EXPECT_FALSE(MessageBox::IsShow());
    app_->manualClock()->Advance(0.2);
    Step(2);
    EXPECT_TRUE(MessageBox::IsShow());
}

// A visitor waits for its story.
GameSystemInfo ListeningTo(int story, int level = 1) {
    GameSystemInfo info = FreePlayer();
    info.OMState = 3;
    info.VState = 1;
    info.GamePause = true;
    // While paused the clock reads this value, so the game's time stands 2000 s behind the
    // server's.
    info.TarrowBackTime = TimeUtil::GetCurrentTime() - 2000;
    info.RandomStoryId = story;
    info.Level = level;
    return info;
}

// The first opening raises the count from 1 to 2 and sets isadv. The second finds isadv set and
// adds nothing, and the finish clears it without counting. Unlike a new story, a collected one is
// counted in the live album as soon as it opens.
TEST_F(CycleTest, ACollectedStoryOpenedTwiceIsCountedOnceAndItsFinishDoesNotCountAgain) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(ListeningTo(102)));
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}, {102, 1, false, false}}));
    GameManager& game = StartUp();
    game.ConfirmInAdvance();
    game.ConfirmInAdvance();
    Collect* entry = &game.GetCollect()[1];
    EXPECT_EQ(2, entry->count);
    EXPECT_TRUE(entry->isadv);
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    // Fetched again, since finishing the dialogue may change the list and leave the old pointer
    // invalid.
    entry = &game.GetCollect()[1];
    EXPECT_EQ(2, entry->count);
    EXPECT_FALSE(entry->isadv);
    EXPECT_EQ(1, Info().RepeatCount);
}

TEST_F(CycleTest, ANewStoryCountedInAdvanceBeforeARestartIsStillNewWhenItFinishes) {
    GameSystemInfo stored = ListeningTo(102);
    stored.RepeatCount = 4;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    // What the advance count left in the server's copy.
    SetSlot(SaveDataType::Collect, Album({{101, 1, false, false}, {102, 1, true, true}}));
    GameManager& game = StartUp();
    // The entry is there with count 1, but isadv still marks it as unfinished, so it does not pass
    // for collected.
    EXPECT_FALSE(game.HasCollected(102));
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(1, game.GetCollect()[1].count);
    // A repeat would have made this 5. A first finish sets it back from 4 to 0.
    EXPECT_EQ(0, Info().RepeatCount) << "a first finish is no repeat";
    EXPECT_TRUE(game.HasCollected(102));
}

// No story is pending for this player, so opening a dialogue has nothing to count and must not
// save the album.
TEST_F(CycleTest, AlbumAndDeveloperPlaysCountNothingInAdvance) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    saves().clear();
    game.ConfirmInAdvance();
    EXPECT_TRUE(SavesOf(SaveDataType::Collect).empty());
}

// The album is the one before the dialogue; finishing story adds to it, and levelAfter and scents
// are checked on the result. An empty scents means that nothing is listed as unlocked.
struct LevelUpCase {
    const char* name;
    int level;
    std::vector<Collect> album;
    int story;
    int levelAfter;
    std::vector<int> scents;
};

class LevelUp : public CycleTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUp, AtTheBoundary) {
    const LevelUpCase& c = GetParam();
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(ListeningTo(c.story, c.level)));
    CollectDetail album;
    album.collectList = c.album;
    SetSlot(SaveDataType::Collect, engine::json::WriteRecord(album));
    GameManager& game = StartUp();
    // The finished story has to be in the album before the level is worked out, otherwise the
    // story that completes a level would not raise it.
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(c.levelAfter, Info().Level);
    std::vector<int> scents;
    for (const WoodCarving& scent : game.UnLockPerfume) scents.push_back(scent.id);
    EXPECT_EQ(c.scents, scents);
}

// Entries as finished dialogues leave them after one play: count 1, not marked new, not counted in
// advance.
std::vector<Collect> Collected(std::initializer_list<int> ids) {
    std::vector<Collect> album;
    for (int id : ids) album.push_back({id, 1, false, false});
    return album;
}

// Two stories (101, 102) leave level 1, and finishing 104 on top of 101 to 103 gives level 2 and
// scent 202. At level 5 the level has no further to go, yet 205 is listed again. Story 99999 has
// no table row and must neither count nor break the level check.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelUp,
    ::testing::Values(
        LevelUpCase{"OneStoryShortStaysAtLevel1", 1, Collected({101}), 102, 1, {}},
        LevelUpCase{"TheMainStoryRaisesTheLevelAndUnlocksItsScent", 1, Collected({101, 102, 103}), 104, 2, {202}},
        LevelUpCase{"TheTopLevelStaysAndListsItsScentsAgain", 5,
                    Collected({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                               118, 119}),
                    120, 5, {205}},
        LevelUpCase{"AnAlbumEntryWhoseStoryIsGoneIsSkipped", 1,
                    std::vector<Collect>{{101, 1, false, false}, {99999, 1, false, false}}, 102, 1, {}}),
    [](const ::testing::TestParamInfo<LevelUpCase>& test) { return std::string(test.param.name); });

// Story 110 is in the album already, so its finish is a repeat and would normally raise the count
// from 3 to 4. With 101 to 120 and 1101 collected it becomes 0 instead.
TEST_F(CycleTest, OnceTheSeasonIsCompleteARepeatLeavesTheRepeatCountAt0) {
    std::vector<Collect> album = Collected({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                            115, 116, 117, 118, 119, 120, 1101});
    CollectDetail detail;
    detail.collectList = album;
    GameSystemInfo stored = ListeningTo(110, 5);
    stored.RepeatCount = 3;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    SetSlot(SaveDataType::Collect, engine::json::WriteRecord(detail));
    StartUp();
    KEventSystem::SendEvent(GameSystemEvents::CompleteTheDialogue);
    EXPECT_EQ(0, Info().RepeatCount);
}

// A click on 101 clears that story's mark and leaves 102 new. The click with -1 names no story but
// is still saved and announced, so two clicks make two saves and two updates.
TEST_F(CycleTest, TheAlbumLookClearsTheNewMarkAndSavesOnce) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    SetSlot(SaveDataType::Collect, Album({{101, 1, true, false}, {102, 1, true, false}}));
    GameManager& game = StartUp();
    saves().clear();
    Watch(GameSystemEvents::CollectListUpdate);
    KEventSystem::SendEvent(GameSystemEvents::CollectItemClick, {101});
    EXPECT_FALSE(game.IsNewCollect(101));
    EXPECT_TRUE(game.IsNewCollect(102));
    KEventSystem::SendEvent(GameSystemEvents::CollectItemClick, {-1});
    EXPECT_EQ(2u, SavesOf(SaveDataType::Collect).size());
    ASSERT_EQ(2, Seen(GameSystemEvents::CollectListUpdate));
    EXPECT_TRUE(engine::PayloadGetOr<bool>(PayloadsOf(GameSystemEvents::CollectListUpdate)[1], 0, false));
}

// dueIn is the return time measured from the game's clock. lowered is the expected drop of
// GamePauseTime, and a negative value means that it rises.
struct SkipCase {
    const char* name;
    int omState;
    std::int64_t dueIn;
    std::int64_t lowered;
};

class SpeedUp : public CycleTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SpeedUp, LowersThePauseTime) {
    const SkipCase& c = GetParam();
    GameSystemInfo stored = FreePlayer();
    stored.OMState = c.omState;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    GameManager& game = StartUp();
    // Set after StartUp because it is relative to the started game's clock, and written straight
    // into the live record.
    game.GameInfo->TarrowBackTime = game.GetCurrentTime() + c.dueIn;
    const std::int64_t before = game.GameInfo->GamePauseTime;
    game.AdSpeedUp();
    // Lowering the pause time moves the game's clock forward by the same amount, which brings the
    // return nearer without changing the return time.
    EXPECT_EQ(before - c.lowered, game.GameInfo->GamePauseTime);
}

// 200 hours are 720000 s, but one skip stops at 599940 s. A return 50 s in the past gives -50: the
// pause time rises by 50 and the clock goes back to the return time. State 0 has nothing to skip.
INSTANTIATE_TEST_SUITE_P(Table, SpeedUp,
                         ::testing::Values(SkipCase{"DueInTenMinutes", 1, 600, 600},
                                           SkipCase{"DueIn200Hours", 2, 200 * 3600, 599940},
                                           SkipCase{"AlreadyPastIsSetBack", 2, -50, -50},
                                           SkipCase{"IdleDoesNothing", 0, 600, 0}),
                         [](const ::testing::TestParamInfo<SkipCase>& test) { return std::string(test.param.name); });

TEST_F(CycleTest, TheTimeSkipItemAsksTheServerAndSavesTheBagOnSuccess) {
    GameSystemInfo stored = FreePlayer();
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    GameManager& game = StartUp();
    game.UseItem(40001);
    game.UseItem(-1);
    EXPECT_TRUE(orders_.empty()) << "idle, or no item: nothing is sent";

    // Puts the carver to work with 600 s to go, because the item is refused while idle.
    game.GameInfo->OMState = 1;
    game.GameInfo->TarrowBackTime = game.GetCurrentTime() + 600;
    Watch(GameSystemEvents::SpecialItemUsed);
    saves().clear();
    game.UseItem(40001);
    ASSERT_EQ(1u, orders_.size());
    EXPECT_EQ(40001, orders_[0].item);
    // The skip is worked out on the state sent along, 1000 - 600 = 400, while the live record
    // keeps 1000 until the server accepts.
    EXPECT_EQ(stored.GamePauseTime - 600, StateOf(orders_[0].state).GamePauseTime);
    EXPECT_EQ(stored.GamePauseTime, game.GameInfo->GamePauseTime) << "the live record waits for the answer";
    Accept(orders_[0]);
    EXPECT_EQ(1u, SavesOf(SaveDataType::Attachment).size());
    EXPECT_EQ(1, Seen(GameSystemEvents::SpecialItemUsed));
}

TEST_F(CycleTest, LettersShowAfterTheirDelayAndAreSavedEachTime) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    saves().clear();
    game.SaveStoryEnding(1021);
    game.SaveStoryEnding(1021);
    EXPECT_EQ(1u, game._VisitorMail->mails.size()) << "an existing letter is not added twice";
    // The repeated call adds no letter but still saves, so two calls give two saves and one
    // letter.
    EXPECT_EQ(2u, SavesOf(SaveDataType::VisitorMail).size());
    EXPECT_TRUE(game.GetVisitorMail().empty());
    EXPECT_FALSE(game.HasNewMail());
    // Exactly the letter's delay: a letter is visible from the very second it is due.
    AdvanceServerClock(600);
    EXPECT_EQ(1u, game.GetVisitorMail().size());
    EXPECT_TRUE(game.HasNewMail());
    // Status 1 marks the letter as read, so it no longer counts as new. Status 2 removes it from
    // the list.
    game.SetStoryEndingStatus(1021, 1);
    EXPECT_FALSE(game.HasNewMail());
    game.SetStoryEndingStatus(1021, 2);
    EXPECT_TRUE(game._VisitorMail->mails.empty());
}

TEST_F(CycleTest, ALetterWhoseSaveFailedIsSavedAgain) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    saves().clear();
    game.SaveStoryEnding(1021);
    ASSERT_EQ(1u, SavesOf(SaveDataType::VisitorMail).size());
    // Only the failed answer leads to the message box, and confirming the box sends the save
    // again. Nothing is resent before the player confirms.
    Answer(*SavesOf(SaveDataType::VisitorMail)[0], false);
    Step();
    ASSERT_TRUE(MessageBox::IsShow());
    MessageBox::MessageBoxInstance()->OnOKBtnClick();
    const std::vector<PendingSave*> sent = SavesOf(SaveDataType::VisitorMail);
    ASSERT_EQ(2u, sent.size());
    // The repeated save must still contain the letter, not merely be sent.
    EXPECT_NE(std::string::npos, sent[1]->json.find("1021"));
}

TEST_F(CycleTest, TheBagSkipsUnknownItemsAndKeepsNoEmptyEntry) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    // Each entry is an item id and its number. 20001 comes with number 0 and is dropped, while the
    // unknown 99999 stays in the bag and is left out only when the list is built for display.
    std::vector<Attachment> answer{{10001, 2}, {99999, 1}, {40001, 1}, {20001, 0}, {30001, 3}};
    game.UpdateItemList(answer);
    EXPECT_EQ(5u, answer.size()) << "the answer itself is left alone";
    EXPECT_EQ(4u, game._AttachmentDetail->itemList.size()) << "no entry of num 0";
    std::vector<int> shown;
    for (const Attachment& entry : game.GetAttachmentList(true)) shown.push_back(entry.itemid);
    EXPECT_EQ((std::vector<int>{40001, 30001, 10001}), shown) << "unknown 99999 skipped, by id descending";
    shown.clear();
    for (const Attachment& entry : game.GetAttachmentList(false)) shown.push_back(entry.itemid);
    EXPECT_EQ((std::vector<int>{30001, 10001}), shown) << "usable items excluded";

    // An item already in the bag is added to its entry, 2 + 1 = 3, and a new one gets an entry at
    // the end.
    game.AddAttachment({{10001, 1}, {50001, 1}});
    EXPECT_EQ(3, game._AttachmentDetail->itemList[0].num);
    EXPECT_EQ(50001, game._AttachmentDetail->itemList.back().itemid);
}

TEST_F(CycleTest, SystemMailsAndTheirStatus) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    EXPECT_FALSE(game.HasNewSystemMail());
    SystemMailDetail read;
    read.id = 1;
    read.state = 1;
    SystemMailDetail unread;
    unread.id = 2;
    game.UpdateSystemMailList({read, unread});
    EXPECT_EQ(1u, game.GetUnreadSysMail().size());
    EXPECT_TRUE(game.HasNewMail());
    Watch(GameSystemEvents::SysMailStateUpdate);
    game.SetSystemMailStatus(2, 1);
    // No mail has id 77, yet the change is announced like the one before it, which makes two
    // events.
    game.SetSystemMailStatus(77, 1);
    EXPECT_EQ(2, Seen(GameSystemEvents::SysMailStateUpdate));
    EXPECT_FALSE(game.HasNewSystemMail());
}

struct WrapperCase {
    const char* name;
    AdReward reward;
    // A pointer to the member function lets one test body run every request method in the table
    // below.
    void (GameManager::*wrapper)(std::function<void()>);
};

// Adds the advertisement seam to the carving and item seams of CycleTest, whose SetUp has to run
// first. Requests wait in sent_ until a test calls their done.
class Wrapper : public CycleTest, public ::testing::WithParamInterface<WrapperCase> {
protected:
    void SetUp() override {
        CycleTest::SetUp();
        GameRequests::watchAd = [this](AdReward reward, int goodsId, GameRequests::Done done) {
            sent_.push_back({reward, goodsId, std::move(done)});
        };
    }
    struct Sent {
        AdReward reward;
        int goodsId;
        GameRequests::Done done;
    };
    std::vector<Sent> sent_;
};

TEST_P(Wrapper, RunsItsCallbackOnlyOnSuccessThenRefreshesTheCounters) {
    const WrapperCase& c = GetParam();
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    Watch(GameSystemEvents::AdTimesRefresh);
    std::vector<std::string> trace;
    // Writes into the same trace as the callbacks, so their order can be compared and not just
    // their number.
    KEventSystem::RegisterEvent(GameSystemEvents::AdTimesRefresh,
                                OnEvent([&trace](int, const engine::Payload&) { trace.push_back("refresh"); }));

    (game.*c.wrapper)([&trace] { trace.push_back("callback"); });
    (game.*c.wrapper)([&trace] { trace.push_back("callback"); });
    ASSERT_EQ(2u, sent_.size());
    EXPECT_EQ(c.reward, sent_[0].reward);
    // The first fails (the server client runs nothing), the second succeeds.
    sent_[1].done();
    // Two requests were open and one was answered, so one callback ran, and the counters were
    // refreshed after it.
    EXPECT_EQ((std::vector<std::string>{"callback", "refresh"}), trace);

    // An answer that comes after a restart runs into nothing.
    (game.*c.wrapper)([&trace] { trace.push_back("late"); });
    game.RestartGame(1);
    Step(3);
    // The answer arrives after its manager was replaced. It must run neither the callback nor the
    // refresh, so the trace keeps its two entries.
    sent_[2].done();
    EXPECT_EQ(2u, trace.size());
}

// Pairs each method with the reward its request must name; a mix-up would ask the server for the
// wrong one.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrapper,
    ::testing::Values(WrapperCase{"AdGetWood", AdReward::GetWood, &GameManager::RequestAdGetWood},
                      WrapperCase{"GetFemaleTarrow", AdReward::FemaleTarrow, &GameManager::RequestGetFemaleTarrow},
                      WrapperCase{"AdSpeedUp", AdReward::SpeedUp, &GameManager::RequestAdSpeedUp},
                      WrapperCase{"AdOpenMail", AdReward::OpenMail, &GameManager::RequestAdOpenMail},
                      WrapperCase{"AdFree", AdReward::Free, &GameManager::RequestAdFree},
                      WrapperCase{"GetStoryWood", AdReward::StoryWood, &GameManager::RequestGetStoryWood}),
    [](const ::testing::TestParamInfo<WrapperCase>& test) { return std::string(test.param.name); });

TEST_F(Wrapper, TheMerchantsOfferForAnAdvertisementIsAskedOnlyWhenWatchedAndOnlyWhileOnSale) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    game.GetShopList() = {Goods{1, 1, 0}, Goods{2, 1, 1}};
    std::vector<bool> answers{false, true};
    int shown = 0;
    // The host answers at once, the first time with skipped and the second time with watched.
    // shown also counts how often an advertisement was asked for.
    GameRequests::showAd = [&](std::function<void(bool)> done) { done(answers[static_cast<std::size_t>(shown++)]); };

    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{1, 1, 0}});
    EXPECT_TRUE(sent_.empty()) << "skipped: nothing is asked";
    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{2, 1, 1}});
    EXPECT_EQ(1, shown) << "a sold offer shows no advertisement";
    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{1, 1, 0}});
    ASSERT_EQ(1u, sent_.size());
    EXPECT_EQ(AdReward::BuyGoods, sent_[0].reward);
    EXPECT_EQ(1, sent_[0].goodsId);

    // Offer 1 is still on sale because its request was never answered, so the missing host alone
    // is what stops this attempt.
    GameRequests::showAd = nullptr;
    KEventSystem::SendEvent(GameSystemEvents::AdBuyShopItem, {Goods{1, 1, 0}});
    EXPECT_EQ(1u, sent_.size()) << "no host: no advertisement, no request";
}

// The same event is sent before and after the mate is there, so HasWife is the only difference
// between no request and one.
TEST_F(CycleTest, TheMatesWoodIsAskedOnlyWithTheMate) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    int asked = 0;
    GameRequests::reqGetTarrowWood = [&asked](GameRequests::Done) { ++asked; };
    KEventSystem::SendEvent(GameSystemEvents::CollectFemaleWood);
    EXPECT_EQ(0, asked);
    game.GameInfo->HasWife = true;
    KEventSystem::SendEvent(GameSystemEvents::CollectFemaleWood);
    EXPECT_EQ(1, asked);
}

TEST_F(CycleTest, BuyingTheMateAnnouncesHerOnlyOnceTheFadeCoveredTheScreen) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    std::function<void()> fade;
    KEventSystem::RegisterEvent(GameSystemEvents::PreChangeScene, OnEvent([&fade](int, const engine::Payload& p) {
                                    // The scene change carries the action to run under the fade.
                                    // It is copied out so the test can look at the state before
                                    // the screen is covered.
                                    if (auto* action = engine::PayloadPtr<std::function<void()>>(p, 0)) fade = *action;
                                }));
    Watch(GameSystemEvents::FemaleTarrowStateUpdate);
    KEventSystem::SendEvent(GameSystemEvents::BuyWife);
    EXPECT_TRUE(game.GameInfo->HasWife);
    EXPECT_EQ(1, game.ExsitFemaleTarrow);
    // The record changes at once, but listeners hear of it only from the fade's action, so she
    // does not appear in plain view.
    EXPECT_EQ(0, Seen(GameSystemEvents::FemaleTarrowStateUpdate));
    ASSERT_TRUE(fade);
    fade();
    EXPECT_EQ(1, Seen(GameSystemEvents::FemaleTarrowStateUpdate));
}

TEST_F(CycleTest, AWoodPurchaseFromTheMerchantMarksTheOfferSoldOnlyOnSuccess) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    game.GetShopList() = {Goods{1, 1, 0}, Goods{2, 1, 0}};
    std::vector<std::pair<int, GameRequests::Done>> asked;
    // The completions are kept, so the test can see that the offer is untouched until the answer
    // comes.
    GameRequests::reqBuyGood = [&asked](int goodsId, GameRequests::Done done) {
        asked.emplace_back(goodsId, std::move(done));
    };
    KEventSystem::SendEvent(GameSystemEvents::BuyShopItem, {Goods{1, 1, 0}});
    KEventSystem::SendEvent(GameSystemEvents::BuyShopItem, {Goods{9, 1, 0}});
    ASSERT_EQ(1u, asked.size()) << "goods not on offer are not asked for";
    EXPECT_EQ(0, game.GetShopList()[0].state) << "nothing before the answer";
    // Success marks offer 1 as sold. Offer 2 is still open, so the merchant does not leave yet.
    asked[0].second();
    EXPECT_EQ(1, game.GetShopList()[0].state);
    EXPECT_EQ(1, game.GetVisitorDetail().exsit) << "one offer left: the merchant stays";
    KEventSystem::SendEvent(GameSystemEvents::BuyShopItem, {Goods{1, 1, 0}});
    EXPECT_EQ(1u, asked.size()) << "a sold offer cannot be bought again";
}

TEST_F(CycleTest, TheCarvingListsAndTheSecondSeason) {
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(FreePlayer()));
    GameManager& game = StartUp();
    std::vector<int> ids;
    for (const WoodCarving& row : game.GetUnlockWoodenList(3, 2, 1)) ids.push_back(row.id);
    // The list runs from the highest id down, so the scent unlocked last comes first.
    EXPECT_EQ((std::vector<int>{203, 202, 201}), ids);
    EXPECT_FALSE(game.CheckSeason2());
    // Season 2 needs both story 120 in the album and the server's switch. Each is added in turn,
    // and the story alone is not enough.
    game.GetCollect().push_back({120, 1, false, false});
    EXPECT_FALSE(game.CheckSeason2()) << "the server switch is off";
    game.openSeason2 = 1;
    EXPECT_TRUE(game.CheckSeason2());
}

}  // namespace
}  // namespace gametest
