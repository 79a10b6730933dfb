// The caption scheduler as the game manager makes and starts it: its due
// times, the roll at a change of place, the panels that stop its clock, the
// settings that gate its lines, and the lines it shows.
#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>

#include "CommonTest.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/common/VoiceOverPanel.h"

namespace commontest {
namespace {

// Runs the caption scheduler inside a started game and checks it from outside. The tests write its
// tick fields directly, send the events it listens for or step frames, then read the fields back
// or the line held by the caption panel. Queued or fixed draws take the chance out of its rolls. A
// test must start the game before it calls Voice(), because the scheduler is looked up rather than
// made there.
class Scheduler : public CommonTest {
protected:
    // Draws handed to the rules in order; later draws give the range's low end.
    void QueueDraws(std::initializer_list<int> values) {
        // The queue is a member that the source reads at each draw, so a second call appends to
        // what is left instead of replacing it.
        draws.insert(draws.end(), values.begin(), values.end());
        RandomDraw::SetSource([this](int low, int) {
            if (draws.empty()) return low;
            const int next = draws.front();
            draws.pop_front();
            return next;
        });
    }
    // Start-up with every draw at its top: no place line is rolled.
    GameManager& StartWithoutPlaceLine(int level = 1) {
        // The upper bound is exclusive, so high - 1 is the largest possible draw. It has to be in
        // force before StartGame, since the roll for a place line happens during start-up, and it
        // is taken away afterwards so that later draws are not pinned to their top.
        RandomDraw::SetSource([](int, int high) { return high - 1; });
        GameManager& game = StartGame(level);
        RandomDraw::SetSource(nullptr);
        return game;
    }
    VoiceOverManager& Voice() { return Must(VoiceOverManager::Existing()); }
    static void Send(GameSystemEvents id, const engine::Payload& payload = {}) { KEventSystem::SendEvent(id, payload); }
    // The event's payload is a callback; an empty one is enough here because only the scheduler's
    // reaction matters.
    static void ChangePlace() { Send(GameSystemEvents::PreChangeScene, engine::Payload{std::function<void()>([] {})}); }
    static void Announce(GameSystemEvents id, const std::string& name) {
        Send(id, engine::Payload{std::string(name)});
    }
    static std::string CaptionLine() {
        VoiceOverPanel* panel = UIMgr::GetPanel<VoiceOverPanel>();
        // No panel, no data and no lines all give an empty string, so callers that need to tell
        // these apart must look at the panel themselves.
        if (!panel || !panel->_Data || panel->_Data->contents.empty()) return {};
        return panel->_Data->contents.front();
    }
    static bool LineOfRows(const std::string& line, std::initializer_list<int> docs) {
        // Which row of a group gets drawn is left to chance, so a line counts as right when it
        // equals the text of one of the given rows.
        return std::any_of(docs.begin(), docs.end(),
                           [&](int id) { return DocModel::Instance().GetDocFastById(id) == line; });
    }

    std::deque<int> draws;
};

TEST_F(Scheduler, TheGameManagerMakesAndStartsItWithTheTuningConstants) {
    GameManager& game = StartWithoutPlaceLine(3);
    VoiceOverManager& voice = Voice();
    // Compares addresses, which proves that the component in the game's list is the very one
    // Existing() returns and not a second copy.
    EXPECT_NE(std::find_if(game.Systems.begin(), game.Systems.end(),
                           [&](const engine::Ref<engine::Component>& s) { return s.Get() == &voice; }),
              game.Systems.end());
    EXPECT_EQ(voice.fac, 400);
    EXPECT_EQ(voice.minTime, 30);
    EXPECT_EQ(voice.maxTime, 90);
    EXPECT_EQ(voice.baseTime, 180);
    EXPECT_FLOAT_EQ(voice.levelFac, 1.15f);
    EXPECT_EQ(voice.gMinTime, 60);
    EXPECT_EQ(voice.listenerPanel.size(), 14u);
    // For level 3 this is 180 x 1.15^3 = 273.76, cut down to 273 by the cast.
    EXPECT_EQ(voice.globalTicks, static_cast<int>(180 * std::pow(1.15f, 3))) << "baseTime x levelFac^level";
    // -1 stands for "no line pending". The start-up roll failed because its draw was at the top of
    // the range.
    EXPECT_EQ(voice.sceneTicks, -1);
}

TEST_F(Scheduler, TheGlobalDueTimeStaysWithinTheClocksReach) {
    StartGame(1);
    VoiceOverManager& voice = Voice();
    // Level 0 leaves the base as it is: 180 x 1.15^0 = 180.
    EXPECT_EQ(voice.GlobalDueTime(0), 180);
    voice.levelFac = 1000.0f;
    // 180 x 1000^50 is far beyond an int, and casting such a value would be undefined, so the
    // result has to be clamped first.
    EXPECT_EQ(voice.GlobalDueTime(50), INT_MAX) << "no overflow into a negative or undefined wait";
    voice.levelFac = -2.0f;
    // (-2)^3 = -8 gives 180 x -8 = -1440, which is raised to 0.
    EXPECT_EQ(voice.GlobalDueTime(3), 0);
    voice.levelFac = std::nanf("");
    // Every ordered comparison with NaN is false, so a clamp made only of less-than and
    // greater-than checks would let it through to the cast.
    EXPECT_EQ(voice.GlobalDueTime(2), INT_MAX);
}

TEST_F(Scheduler, AChangeOfPlaceRollsThePlaceLine) {
    struct Case {
        const char* what;
        bool switchOn;
        int globalTicks;
        int draw;
        int wait;  // drawn from minTime to maxTime - 1
        int expected;
    };
    // The rows sit on both sides of each limit. With the clock at 100 and gMinTime at 60, a global
    // line due at 160 leaves room and one due at 159 does not. A draw of 399 is below fac (400)
    // and 400 is not.
    const std::vector<Case> cases{
        {"scheduled, no global line pending", true, -1, 399, 45, 100 + 45},
        {"scheduled, the global line far enough", true, 100 + 60, 0, 30, 100 + 30},
        {"the draw is not below fac", true, -1, 400, 45, -1},
        {"the global line too near", true, 100 + 59, 0, 45, -1},
        {"the switch off changes nothing", false, -1, 0, 45, 77},
    };
    StartWithoutPlaceLine();
    VoiceOverManager& voice = Voice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameInnerSetting::Instance().VoiceOverSwitch = c.switchOn;
        voice.Ticks = 100.0f;
        voice.globalTicks = c.globalTicks;
        // 77 is a marker: a failed roll overwrites it with -1, while a roll that is switched off
        // leaves it alone. Starting from -1 would hide that difference.
        voice.sceneTicks = 77;
        // The first draw is compared with fac and the second is the wait added to the clock, so
        // 399 and then 45 give 100 + 45 = 145.
        QueueDraws({c.draw, c.wait});
        ChangePlace();
        EXPECT_EQ(voice.sceneTicks, c.expected);
        // A row that schedules nothing can leave draws unused, and the next row's roll would then
        // take them as its own.
        draws.clear();
    }
}

TEST_F(Scheduler, AListedPanelStopsTheClockAndMovesBothDueTimes) {
    StartWithoutPlaceLine();
    VoiceOverManager& voice = Voice();
    // Both due times lie far beyond the few seconds stepped here, so no line falls due and resets
    // them.
    voice.globalTicks = 500;
    voice.sceneTicks = 300;
    StepSeconds(1.0);
    const float before = voice.Ticks;
    EXPECT_GT(before, 0.5f);

    Announce(GameSystemEvents::OnPanelShow, "StoryPanel");
    Announce(GameSystemEvents::OnPanelShow, "ShopPanel");
    Announce(GameSystemEvents::OnPanelShow, "MainPanel");  // not listed
    EXPECT_EQ(voice.PanelStack, 2);
    // Each listed panel pushes both due times on by 2, so two of them turn 500 into 504 and 300
    // into 304. The unlisted one adds nothing.
    EXPECT_EQ(voice.globalTicks, 504);
    EXPECT_EQ(voice.sceneTicks, 304);
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(voice.Ticks, before) << "the clock stands";

    Announce(GameSystemEvents::OnPanelHide, "StoryPanel");
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(voice.Ticks, before) << "one listed panel still shows";
    // Closing counts down just as hiding does; with this the stack goes from 1 to 0 and the clock
    // runs again.
    Announce(GameSystemEvents::OnPanelClose, "ShopPanel");
    StepSeconds(1.0);
    EXPECT_GT(voice.Ticks, before + 0.5f);

    // A panel hidden and then closed counts down twice; the clock runs all the same.
    Announce(GameSystemEvents::OnPanelClose, "StoryPanel");
    // The count is not held at zero: StoryPanel was already taken off when it was hidden, so
    // closing it leads from 0 to -1. The pause must therefore not depend on the count being
    // exactly zero.
    EXPECT_EQ(voice.PanelStack, -1);
    EXPECT_FALSE(voice.IsPause);
    // Due times that are not pending stay so.
    voice.globalTicks = -1;
    voice.sceneTicks = -1;
    Announce(GameSystemEvents::OnPanelShow, "BagPanel");
    // Moving -1 on by 2 would give 1, a real due time, and a line nobody scheduled would become
    // due.
    EXPECT_EQ(voice.globalTicks, -1);
    EXPECT_EQ(voice.sceneTicks, -1);
}

TEST_F(Scheduler, TheTutorialsPauseAndTheFirstRunStopTheClock) {
    GameManager& game = StartWithoutPlaceLine();
    VoiceOverManager& voice = Voice();
    VoiceOverManager::GlobalPause = true;
    const float before = voice.Ticks;
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(voice.Ticks, before);
    // GlobalPause is static and outlives this scheduler, so it must be put back. Clearing it here
    // also leaves the first run as the only thing that can stop the clock in the next step.
    VoiceOverManager::GlobalPause = false;
    game.IsNewGuide = true;
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(voice.Ticks, before);
    game.IsNewGuide = false;
    StepSeconds(1.0);
    EXPECT_GT(voice.Ticks, before);
}

TEST_F(Scheduler, DueLinesShowWhenTheirSettingIsOnAndWaitWhileItIsOff) {
    struct Case {
        const char* what;
        bool tips;       // the global line's setting
        bool sceneLine;  // the place line's switch
        bool globalShown;
        bool placeShown;
    };
    const std::vector<Case> cases{
        {"both on", true, true, true, false},  // the place line comes while the global one shows: dropped
        {"only the global setting", true, false, true, false},
        {"only the place switch", false, true, false, true},
        {"both off", false, false, false, false},
    };
    StartWithoutPlaceLine();
    ScenesManager::Instance()->_CurIndex = 1;  // the house
    VoiceOverManager& voice = Voice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameInnerSetting::Instance().VoiceOverTips = c.tips;
        GameInnerSetting::Instance().VoiceOverSwitch = c.sceneLine;
        // The cast drops the fraction, so the due time lies at most one second ahead: a clock at
        // 3.4 gives 4, which two seconds of stepping surely pass. Both lines get the same due
        // time, so the rows also show which one wins.
        voice.globalTicks = static_cast<int>(voice.Ticks) + 1;
        voice.sceneTicks = static_cast<int>(voice.Ticks) + 1;
        StepSeconds(2.0);
        const std::string line = CaptionLine();
        if (c.globalShown) {
            EXPECT_TRUE(LineOfRows(line, {7021, 7022, 7023, 7024, 7025, 7026})) << line;
            EXPECT_EQ(voice.globalTicks, -1);
        } else if (c.placeShown) {
            EXPECT_TRUE(LineOfRows(line, {7007, 7008, 7009, 7010, 7011, 7012})) << line;
        } else {
            EXPECT_EQ(line, "");
        }
        // Checked in both directions: the due time is cleared exactly when the setting is on. In
        // the first row the place line is dropped, yet its due time is cleared too, so it does not
        // come back later.
        EXPECT_EQ(voice.globalTicks == -1, c.tips) << "a line whose setting is off stays due";
        EXPECT_EQ(voice.sceneTicks == -1, c.sceneLine);
        if (VoiceOverPanel* panel = UIMgr::GetPanel<VoiceOverPanel>()) {
            EXPECT_FALSE(panel->_Data->callback) << "the scheduler's lines have no callback";
            EXPECT_TRUE(panel->waiting.empty());
        }
        // A caption still showing would make the next row's place line drop, and CaptionLine()
        // would read the old text.
        UIMgr::ClosePanel<VoiceOverPanel>();
        Step();
    }
}

TEST_F(Scheduler, ADueLineThatNoRowFitsShowsNothing) {
    StartWithoutPlaceLine();
    ScenesManager::Instance()->_CurIndex = 5;  // no place of that number has lines
    VoiceOverManager& voice = Voice();
    voice.sceneTicks = static_cast<int>(voice.Ticks) + 1;
    StepSeconds(2.0);
    // The due time is used up even though no line was found, so the scheduler does not try again
    // on each frame.
    EXPECT_EQ(voice.sceneTicks, -1);
    EXPECT_EQ(UIMgr::GetPanel<VoiceOverPanel>(), nullptr);
}

TEST_F(Scheduler, ItHearsNothingOnceDestroyed) {
    StartWithoutPlaceLine();
    VoiceOverManager& voice = Voice();
    // Other objects may listen to the same event, so the test compares counts before and after
    // instead of expecting zero.
    const std::size_t before = KEventSystem::Instance()->HandlerCount(static_cast<int>(GameSystemEvents::PreChangeScene));
    engine::DestroyImmediate(voice.gameObject());
    EXPECT_EQ(VoiceOverManager::Existing(), nullptr);
    EXPECT_EQ(KEventSystem::Instance()->HandlerCount(static_cast<int>(GameSystemEvents::PreChangeScene)), before - 1);
    // A handler left behind would now run on a destroyed object.
    ChangePlace();
    Announce(GameSystemEvents::OnPanelShow, "StoryPanel");
}

}  // namespace
}  // namespace commontest
