// The developer panel over the whole game, booted the way the program boots
// it, signed in as a guest against the real game server on loopback, on a
// manual clock: how it is reached, its log, the clock and weather tools, the
// chance counts, the story test, the test notification and the restart.
#include <nlohmann/json.hpp>

#include <thread>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/world/TimeSystem.h"
#include "core/world/TimeUtil.h"
#include "devtools/gm/ChanceRolls.h"
#include "devtools/gm/DeveloperPanel.h"
#include "devtools/gm/GMPanel.h"
#include "devtools/gm/PanelLog.h"
#include "devtools/gm/PlayTimeText.h"
#include "engine/host/LocalNotifications.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PreferenceStore.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "online/server/ServerManager.h"
#include "screens/frontyard/FrontYardHooks.h"
#include "screens/story/StoryPanel.h"

namespace boottest {
namespace {

// Each test starts with a guest signed in and the game running, so the panel works on live game
// state. The boot is repeated per test, and changes to the clock or the collection are made on
// that test's own game.
class GMPanelTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
        ASSERT_TRUE(BootToButtons()) << "no sign-in buttons";
        Tap(Boot_().GuestButton);
        ASSERT_TRUE(WaitStarted()) << "the game did not start";
        game_ = GameManager::Instance();
        ASSERT_TRUE(game_ && game_->GameInfo);
    }

    // The way the front yard opens it.
    GMPanel* OpenFromTheFrontYard() {
        EXPECT_TRUE(FrontYardHooks::openDeveloperPanel) << "the front yard's hook is not wired";
        // EXPECT only records the failure, so the unset hook must be kept from being called here.
        // The null result then fails the caller's Shown check.
        if (!FrontYardHooks::openDeveloperPanel) return nullptr;
        FrontYardHooks::openDeveloperPanel();
        Step(12);  // past the fade-in
        return UIMgr::GetPanel<GMPanel>();
    }

    void Step(int frames = 1) { app_->StepFrames(frames); }
    // Counts 30 frames to the second and rounds to the nearest frame: 3.0 seconds give 90 frames,
    // and 2.5 give 75.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

    static void Type(engine::Ref<engine::InputField>& field, const std::string& text) {
        // A failed ASSERT leaves only this helper. The calling test goes on.
        ASSERT_TRUE(field);
        field->SetText(text);
    }

    // Accepts null, so a panel that was never created counts as not shown. An inactive parent
    // hides it as well.
    static bool Shown(GMPanel* panel) { return panel && panel->gameObject()->activeInHierarchy(); }

    // The JSON object after a title at the front of the log.
    static nlohmann::json CountsAfter(const std::string& log, std::string_view title) {
        // rfind with position 0 looks at the front only, so this is a test for a prefix.
        EXPECT_EQ(0u, log.rfind(title, 0)) << log;
        // With exceptions off, bad JSON gives a discarded value and no throw, which is why callers
        // check is_object() first. The newline after the object is whitespace to the parser, but
        // another log line there would make it fail.
        return nlohmann::json::parse(log.substr(title.size()), nullptr, false);
    }

    static std::int64_t Sum(const nlohmann::json& counts) {
        std::int64_t total = 0;
        for (const auto& [outcome, count] : counts.items()) total += count.get<std::int64_t>();
        return total;
    }

    GameManager* game_ = nullptr;
};

TEST_F(GMPanelTest, TheFrontYardOpensItOnLevel2WithTheCollectionAndThePlayTime) {
    // The middle entry has the id -1 and must not reach the printed list, which leaves 101 and 104
    // in their order.
    game_->_CollectDetail = CollectDetail{{{101, 2, false, false}, {-1, 1, false, false}, {104, 1, true, false}}};
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(static_cast<int>(UILevel::Level2), panel->UILayerType());

    const std::string& log = panel->LogText();
    ASSERT_EQ(0u, log.rfind(GMPanel::kCollectionTitle, 0)) << log;
    const auto list = nlohmann::json::parse(log.substr(GMPanel::kCollectionTitle.size()), nullptr, false);
    ASSERT_TRUE(list.is_array()) << log;
    ASSERT_EQ(2u, list.size()) << "the entries marked -1 are left out";
    EXPECT_EQ(101, list[0]["storyId"]);
    EXPECT_EQ(2, list[0]["count"]);
    EXPECT_EQ(104, list[1]["storyId"]);
    EXPECT_EQ('\n', log.back());
    EXPECT_EQ(log, panel->testlog->text());

    // Refreshed every second: at most a second behind the clock.
    const auto current = [this](std::int64_t behind) {
        // Builds the expected text from the game's own clock and start time, so no fixed time is
        // written into the test.
        return PlayTimeText(TimeUtil::GetCurrentTime() - game_->GameInfo->GameStartTime - behind);
    };
    const std::string first = panel->playtime->text();
    EXPECT_TRUE(first == current(0) || first == current(1)) << first;
    // Three seconds cover several refreshes, so the text has to differ from the first one even if
    // that was already a second old.
    StepSeconds(3.0);
    const std::string later = panel->playtime->text();
    EXPECT_TRUE(later == current(0) || later == current(1)) << later;
    EXPECT_NE(first, later);
}

TEST_F(GMPanelTest, ShowingAgainRestartsThePlayTimeRefreshWithoutASecondChain) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    // Holds on to the refresh tween of each opening, so that the earlier ones can still be asked
    // about after the panel has replaced them.
    std::vector<engine::TweenPtr> tickets{panel->playtimeTicket};
    for (int round = 0; round < 3; ++round) {
        panel->OnCloseClick();
        Step(3);
        EXPECT_FALSE(Shown(panel));
        EXPECT_TRUE(panel->playtimeTicket && panel->playtimeTicket->IsActive()) << "hidden, it keeps counting";
        // Opening again gives back the same panel, not a second one.
        EXPECT_EQ(panel, DeveloperPanel::Open());
        Step(3);
        tickets.push_back(panel->playtimeTicket);
    }
    // Longer than two refresh periods, so an old chain that was still rearming itself would have
    // had its chance to show.
    StepSeconds(2.5);
    // Four tickets were collected, one from the first opening and three from the rounds. The loop
    // stops before the last, which is the only one that may be active.
    for (std::size_t i = 0; i + 1 < tickets.size(); ++i) EXPECT_FALSE(tickets[i]->IsActive()) << "chain " << i;
    EXPECT_TRUE(panel->playtimeTicket->IsActive());
}

TEST_F(GMPanelTest, ErrorLinesGoInFrontWhileItIsShownAndTheLogStaysBounded) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    Log::E("a fault on the main thread");
    Log::W("only a warning");
    // Joined at once, so the worker's line is surely logged after the main thread's and the
    // expected order is fixed. The step that follows gives the panel a frame to take the lines in.
    std::thread([] { Log::E("a fault on a worker"); }).join();
    Step();
    const std::string& log = panel->LogText();
    // The newest line stands first, and the collection from the opening stays behind the errors.
    // The warning is missing because only error lines are captured.
    EXPECT_EQ(0u, log.rfind("a fault on a worker\na fault on the main thread\n" + std::string(GMPanel::kCollectionTitle), 0))
        << log;

    // The 3000 lines come to 31890 bytes with their newlines. Whatever the limit drops, the newest
    // line has to remain in front.
    for (int i = 0; i < 3000; ++i) Log::E("flood " + std::to_string(i));
    Step();
    EXPECT_LE(panel->LogText().size(), PanelLog::kMaxBytes);
    EXPECT_EQ(0u, panel->LogText().rfind("flood 2999\n", 0));

    panel->OnCloseClick();
    Step(3);
    // Closing ends the listening, so what is logged while hidden is lost to the panel, not kept
    // for the next opening.
    EXPECT_FALSE(panel->IsListeningToLog());
    Log::E("while hidden");
    Step();
    EXPECT_EQ(std::string::npos, panel->LogText().find("while hidden"));
}

TEST_F(GMPanelTest, TheHourSkipMovesTheClockAndNamesTheCalendar) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    TimeSystem* calendar = TimeSystem::Existing();
    ASSERT_TRUE(calendar);
    game_->GameInfo->TarrowBackTime = 0;  // no return ahead to stop at
    const std::int64_t pauseBefore = game_->GameInfo->GamePauseTime;

    Type(panel->hourInput, "-");
    panel->setHour->Press();
    EXPECT_EQ(pauseBefore, game_->GameInfo->GamePauseTime) << "not a number: nothing happens";

    Type(panel->hourInput, "5");
    panel->setHour->Press();
    // The skip is booked as less pause time: GamePauseTime falls by the real seconds that five
    // game hours take.
    EXPECT_EQ(pauseBefore - calendar->RealSecondsForGameHours(5), game_->GameInfo->GamePauseTime);
    int season = 0, timeType = 0, weather = 0;
    // Asks the game for the season and time of day after the skip, so the expected line holds
    // whatever date the game started on.
    game_->GetFutureTime(game_->GetCurrentTime(), season, timeType, weather);
    const std::string line =
        std::string(GMPanel::kCalendarTitle) + GMPanel::CalendarLine(season, timeType, calendar->TotalHour()) + "\n";
    EXPECT_EQ(0u, panel->LogText().rfind(line, 0)) << panel->LogText();

    panel->setWeather->Press();
    // No frame is stepped between the two presses, so the hour cannot move on and the second line
    // is equal to the first. It is put in front, and the older one stays.
    EXPECT_EQ(0u, panel->LogText().rfind(line + line, 0)) << "the re-roll logs the same calendar line";
}

// Seasons 1 to 4 and times of day 1 to 3 have names. A value outside them, such as season 0 or
// time 9, is printed as its number, and the hour is printed as it is, negative ones too.
TEST(GMPanelCalendarLineTest, NamesSeasonsAndTimesOfDayAndNumbersTheRest) {
    EXPECT_EQ("春天 白天 12", GMPanel::CalendarLine(1, 1, 12));
    EXPECT_EQ("冬天 夜晚 -3", GMPanel::CalendarLine(4, 3, -3));
    EXPECT_EQ("夏天 黄昏 0", GMPanel::CalendarLine(2, 2, 0));
    EXPECT_EQ("秋天 9 7", GMPanel::CalendarLine(3, 9, 7));
    EXPECT_EQ("0 白天 5", GMPanel::CalendarLine(0, 1, 5));
}

TEST_F(GMPanelTest, TheChanceTestsCountTheirOutcomes) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));

    Type(panel->testspawntimes, "-");
    panel->testspawnweather100->Press();
    // Opening has put the collection into the log, so an empty log shows that the press clears it
    // even when the number is refused.
    EXPECT_EQ("", panel->LogText()) << "not a number: the log stays empty";

    Type(panel->testspawntimes, "0");
    panel->testspawnweather100->Press();
    // Zero is a valid count: nothing is rolled, and the result is an empty object, not null.
    EXPECT_EQ(std::string(GMPanel::kWeatherRollsTitle) + "{}\n", panel->LogText());

    Type(panel->testspawntimes, "300");
    panel->testspawnweather100->Press();
    const nlohmann::json weather = CountsAfter(panel->LogText(), GMPanel::kWeatherRollsTitle);
    ASSERT_TRUE(weather.is_object()) << panel->LogText();
    // The counts add up to the number asked for, so every roll landed in exactly one outcome. How
    // they are spread is left to chance and is not checked.
    EXPECT_EQ(300, Sum(weather));
    for (const auto& [outcome, count] : weather.items()) {
        // The outcomes are the object's keys, thus text. A key that does not start with a number
        // makes stoi throw, which fails the test too.
        const int type = std::stoi(outcome);
        EXPECT_TRUE(type >= 1 && type <= 7) << outcome;
    }

    Type(panel->testspawntimes, "200");
    panel->testspawnanimal->Press();
    const nlohmann::json animal = CountsAfter(panel->LogText(), GMPanel::kAnimalRollsTitle);
    ASSERT_TRUE(animal.is_object()) << panel->LogText();
    EXPECT_EQ(200, Sum(animal));
    for (const auto& [outcome, count] : animal.items()) EXPECT_TRUE(outcome == "true" || outcome == "false") << outcome;

    Type(panel->testspawntimes, "999999999");
    panel->testspawnanimal->Press();
    const std::string capped = panel->LogText();
    // A request over the limit is cut down to kMaxRolls, and the log says so in a line ahead of
    // the title.
    EXPECT_EQ(0u, capped.rfind("(" + std::to_string(OutcomeCounts::kMaxRolls) + " rolls at most)\n", 0)) << capped;
    const std::size_t title = capped.find(GMPanel::kAnimalRollsTitle);
    ASSERT_NE(std::string::npos, title);
    // Cuts off the note about the limit first, because CountsAfter wants the title at the very
    // front.
    EXPECT_EQ(OutcomeCounts::kMaxRolls, Sum(CountsAfter(capped.substr(title), GMPanel::kAnimalRollsTitle)));
}

TEST_F(GMPanelTest, TheStoryTestPlaysAStoryByIdAndABadIdOpensNothing) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));

    // An empty field, text that is not a number and a number with no story must all end in the
    // same error.
    for (const char* bad : {"", "-", "999999"}) {
        SCOPED_TRACE(bad);
        // Cleared in each round, so the error found below cannot be one left by the round before.
        log_.Clear();
        Type(panel->testlevel, bad);
        panel->auth18->Press();
        Step(3);
        EXPECT_TRUE(log_.Contains(GMPanel::kStoryError));
        // The panel may exist without being shown, so it is the visible state that is checked, not
        // a null pointer.
        const StoryPanel* story = UIMgr::GetPanel<StoryPanel>();
        EXPECT_FALSE(story && story->gameObject()->activeInHierarchy()) << "no story panel stands without a dialogue";
    }

    Type(panel->testlevel, "101");
    panel->auth18->Press();
    Step(3);
    StoryPanel* story = UIMgr::GetPanel<StoryPanel>();
    ASSERT_TRUE(story && story->gameObject()->activeInHierarchy());
    EXPECT_EQ(StoryPlayMode::Developer, story->PlayMode());
    EXPECT_TRUE(story->IsWalking());
}

TEST_F(GMPanelTest, TheTestNotificationIsScheduledTwentySecondsAhead) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    auto& notifications = engine::host::LocalNotifications::Instance();
    // Drops earlier records, so that the single record expected below is the one from this press.
    notifications.Clear();
    panel->testNotification->Press();
    Step();
    ASSERT_EQ(1u, notifications.Records().size());
    const engine::host::NotificationRecord& record = notifications.Records().back();
    EXPECT_EQ("通知测试", record.notification.title);
    EXPECT_EQ("通知测试", record.notification.text);
    EXPECT_EQ("Ticker", record.notification.ticker);
    // Compares the record's two times with each other, so the check does not depend on when the
    // test runs.
    EXPECT_EQ(20, record.dueAt - record.scheduledAt);
    EXPECT_GE(record.notification.id, 0);
    EXPECT_TRUE(record.notification.sound && record.notification.vibrate && record.notification.lights);
    EXPECT_EQ("heart", record.notification.smallIcon);
    EXPECT_EQ("#FF0000", record.notification.smallIconColor);
    EXPECT_EQ("app_icon", record.notification.largeIcon);
    EXPECT_EQ(0u, panel->LogText().rfind(std::string(GMPanel::kNotificationLine) + "\n", 0))
        << "its own error line is captured too";
}

TEST_F(GMPanelTest, RestartKeepsTheSignInAndStartsTheGameAgain) {
    GMPanel* panel = OpenFromTheFrontYard();
    ASSERT_TRUE(Shown(panel));
    const int uid = ServerManager::Instance()->UID;
    panel->logout->Press();
    // The press stores the flag at once, before any frame is stepped. The default of -1 tells a
    // missing entry from a stored value.
    EXPECT_EQ(1, engine::PreferenceStore::Default().GetInt("restartGame", -1));
    // A different GameManager instance is the sign of the restart. From here on game_ points to
    // the old one and serves only for this comparison.
    ASSERT_TRUE(Pump([this] { return GameManager::Instance() != game_; })) << "no restart";
    ASSERT_TRUE(WaitStarted());
    EXPECT_FALSE(ButtonsShown()) << "the stored sign-in was replayed";
    EXPECT_EQ(uid, ServerManager::Instance()->UID);
}

TEST_F(GMPanelTest, TheTestersKeyTogglesThePanelOnlyWhenEnabled) {
    const auto pressKey = [this] {
        // The twelve frames let the scripted key be played and the panel's fade pass before it is
        // looked at.
        engine::InputSystem::For(*app_).Play(engine::InputScript().PressKey(DeveloperPanel::kToggleKey));
        Step(12);
    };
    // Has to be tried before EnableKey, as nothing in this test turns the key off again.
    pressKey();
    EXPECT_FALSE(Shown(UIMgr::GetPanel<GMPanel>())) << "a player's build has no key for it";

    DeveloperPanel::EnableKey(*app_);
    pressKey();
    EXPECT_TRUE(Shown(UIMgr::GetPanel<GMPanel>()));
    pressKey();
    EXPECT_FALSE(Shown(UIMgr::GetPanel<GMPanel>()));
}

}  // namespace
}  // namespace boottest
