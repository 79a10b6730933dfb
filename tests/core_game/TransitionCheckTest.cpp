// The timed transitions, checked once at the end of start-up.
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/world/TimeUtil.h"
#include "engine/io/PreferenceStore.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/KEventSystem.h"

namespace gametest {
namespace {

// One stored record and what the check should make of it. The two times are given relative to the
// moment the test runs, so the cases hold at any date. The states and the list of events are those
// after start-up.
struct TransitionCase {
    const char* name;
    int madeSecondsAgo;    // negative: still to come
    int backSecondsAgo;
    int story;
    int omState;
    int oState;
    int vState;
    bool paused;
    std::vector<std::string> events;
};

class TransitionCheck : public GameTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionCheck, AsListed) {
    const TransitionCase& c = GetParam();
    // Taken once, so that the stored times keep their exact distances from each other.
    const std::int64_t now = TimeUtil::GetCurrentTime();
    GameSystemInfo stored;
    stored.OMState = 1;
    // The carving began 1000 s ago, before the ends of the carving in the table, so each record is
    // consistent in itself.
    stored.OMMakeStartTime = now - 1000;
    stored.OMMakeOverTime = now - c.madeSecondsAgo;
    stored.TarrowBackTime = now - c.backSecondsAgo;
    stored.RandomStoryId = c.story;
    stored.Level = 1;
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    std::vector<std::string> events;
    // The handlers are in place before StartUp, since the check runs within it. Both write to one
    // list, which keeps the order across the two events, and each holds its own copy of the name
    // because the loop variable is gone by the time an event arrives.
    for (const auto& [id, name] : {std::pair{GameSystemEvents::TarrowStateUpdate, "Tarrow"},
                                   std::pair{GameSystemEvents::OldManStateUpdate, "OldMan"}}) {
        KEventSystem::RegisterEvent(id, OnEvent([&events, name = std::string(name)](int, const engine::Payload&) {
                                        events.push_back(name);
                                    }));
    }

    GameManager& game = StartUp();
    const GameSystemInfo& info = *game.GameInfo;
    // With the carving done 100 s ago and the return 50 s ago, one check goes from state 1 through
    // 2 to 3. Both steps send their events, so the list has four entries.
    EXPECT_EQ(c.events, events);
    EXPECT_EQ(c.omState, info.OMState);
    EXPECT_EQ(c.oState, info.OState);
    EXPECT_EQ(c.vState, info.VState);
    EXPECT_EQ(c.paused, info.GamePause);
    // One save is expected in each case, also when two transitions pass in the same check or none
    // does.
    EXPECT_EQ(1u, SavesOf(SaveDataType::SystemInfo).size());
    // A Tarrow event comes even when nothing has changed, so a transition shows as a second entry.
    // EnterTips is set just in those cases.
    const bool moved = c.events.size() > 1;
    EXPECT_EQ(moved ? 1 : 0, engine::PreferenceStore::Default().GetInt("EnterTips", 0));
    if (c.omState != 1) {
        // Once the carving is over, its end time is cleared to -1, so a later check does not find
        // it due again.
        EXPECT_EQ(-1, info.OMMakeOverTime);
    }
    if (c.paused) {
        EXPECT_EQ(stored.TarrowBackTime, game.GetCurrentTime()) << "the clock stands at the Tarrow's return";
        // The paused span went into the pause time: read without the pause,
        // the clock stood at the return when the check ran.
        EXPECT_GE(game.GetCurrentTime(true), stored.TarrowBackTime);
        // The clock runs on between the check and this line, so two seconds are allowed for a slow
        // run.
        EXPECT_LE(game.GetCurrentTime(true), stored.TarrowBackTime + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransitionCheck,
    ::testing::Values(
        TransitionCase{"StillCarving", -100, -200, 102, 1, 0, 0, false, {"Tarrow"}},
        TransitionCase{"CarvingDone", 100, -200, 102, 2, 1, 0, false, {"Tarrow", "OldMan", "Tarrow"}},
        TransitionCase{"BothPassedInOneCheck", 100, 50, 102, 3, 0, 1, true,
                       {"Tarrow", "OldMan", "OldMan", "Tarrow"}},
        TransitionCase{"AStoryMissingFromTheTableStillBringsTheVisitor", 100, 50, 99999, 3, 0, 1, true,
                       {"Tarrow", "OldMan", "OldMan", "Tarrow"}}),
    [](const ::testing::TestParamInfo<TransitionCase>& test) { return std::string(test.param.name); });

// This record starts between the two transitions: the carving is done and its end time cleared,
// and just the return is due. It lies 10 s back, so the check takes the second step alone.
TEST_F(GameTest, AReturningStorysWeatherIsSetAtTheCheck) {
    const std::int64_t now = TimeUtil::GetCurrentTime();
    GameSystemInfo stored;
    stored.OMState = 2;
    stored.OState = 1;
    stored.OMMakeOverTime = -1;
    stored.TarrowBackTime = now - 10;
    stored.RandomStoryId = 114;  // brings weather 3
    SetSlot(SaveDataType::SystemInfo, engine::json::WriteRecord(stored));
    GameManager& game = StartUp();
    EXPECT_EQ(3, game.GetWeather());
    // State 3 confirms that the weather came with the return itself and not from an earlier stage.
    EXPECT_EQ(3, game.GameInfo->OMState);
}

}  // namespace
}  // namespace gametest
