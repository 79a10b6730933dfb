// The first play's opening steps over the whole game, booted as the program
// does against the real server: the spotlight on the house's outside button,
// then on the bookrack and the album, taps inside the spotlight taken and
// taps elsewhere refused, and a player who quits in the middle of a step
// meeting that step again on the next start.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "BootTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/ScenesManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "online/server/ServerManager.h"
#include "screens/ScreensSetup.h"
#include "screens/album/StudyPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/house/MainPanel.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideStep.h"
#include "server/storage/SqliteStorage.h"

namespace boottest {
namespace {

class FirstPlayTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
    }
    // The real screens, not the boot tests' recorders.
    void BeforeBoot(engine::Application& app) override {
        (void)app;
        ScreensSetup::InstallHooks();
    }

    int StartAsNewGuest() {
        EXPECT_TRUE(BootToButtons()) << "no sign-in buttons";
        Tap(Boot_().GuestButton);
        EXPECT_TRUE(WaitStarted()) << "the game did not start";
        return ServerManager::Instance() ? ServerManager::Instance()->UID : 0;
    }
    bool Restart() {
        Boot();
        return WaitStarted();
    }

    static GuidePanel* Host() { return GuidePanel::Instance(); }
    bool WaitStep(int index) {
        return Pump([index] { return Host() && Host()->RunningStep() == index; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app_->Step();
    }
    static bool Shown(const std::string& name) {
        UIPanel* panel = UIMgr::GetPanel(name);
        return panel && panel->gameObject()->activeInHierarchy();
    }
    static engine::Vector2 ScreenPoint(engine::RectTransform* rect) {
        const auto corners = rect->GetWorldCorners();
        return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(),
                                                                (corners[0] + corners[2]) * 0.5f);
    }
    void TapAt(engine::Vector2 point) {
        engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(point));
        Frames(3);
    }
    // The frame the spotlight points at, checked to be the step's frame i.
    engine::RectTransform* Spotlit(int step, int frame) {
        GuideStep* guide = Host()->Step(step);
        engine::RectTransform* target = Host()->circleMask->Target.Get();
        EXPECT_TRUE(Host()->circleMask->gameObject()->activeInHierarchy()) << "the spotlight is hidden";
        EXPECT_EQ(guide->Frame(frame), target) << "the spotlight is not on frame " << frame;
        return target;
    }
    std::vector<int> ServerTutorials(int uid) {
        server::SqliteStorage storage(settings_.databasePath, "NORMAL");
        const auto slots = storage.LoadSlots(uid);
        const auto record = nlohmann::json::parse(slots[0], nullptr, false);
        if (!record.is_object() || !record.contains("tutoialList")) return {};
        return record["tutoialList"].get<std::vector<int>>();
    }
    bool ServerHas(int uid, int id) {
        return Pump([&] {
            const std::vector<int> ids = ServerTutorials(uid);
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        });
    }
    // The visitor's story that greets the first entry into the house: it is
    // left, and its reward panel closed, as a player would (the story panel
    // is a Level2 screen, so the house entry alone starts no step under it).
    void LeaveTheVisitorsStory() {
        if (!Pump([] { return Shown("StoryPanel") || (Host() && Host()->RunningStep() == 1); })) return;
        if (!Shown("StoryPanel")) return;
        UIMgr::ClosePanel("StoryPanel");
        Frames(30);
        if (!Shown("NewRewardPanel")) UIMgr::OpenPanel("NewRewardPanel", UILevel::Level2);
        Frames(5);
        UIMgr::ClosePanel("NewRewardPanel");
    }
    // Into the house through the front yard's house button.
    void EnterHouse() {
        ASSERT_TRUE(Pump([] { return Shown("OutSidePanel"); })) << "the front yard never showed";
        OutSidePanel* yard = UIMgr::GetPanel<OutSidePanel>();
        yard->OnMainBtnClick();
        ASSERT_TRUE(Pump([] { return ScenesManager::Instance()->CurScene() == GuidePanel::kHouseScene; }));
    }
};

TEST_F(FirstPlayTest, StepZeroSpotlightsTheOutsideButtonTakesTapsOnlyInsideAndOpensTheFrontYard) {
    const int uid = StartAsNewGuest();
    ASSERT_TRUE(Host()) << "the boot screen did not open the tutorial host";
    EXPECT_EQ(-1, Host()->RunningStep());
    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{2});
    EXPECT_EQ(-1, Host()->RunningStep()) << "only the opening's -1 starts step 0";

    ASSERT_TRUE(WaitStep(0)) << "the house's opening never handed over to step 0";
    EXPECT_FALSE(GuidePanel::IsGuiding);
    EXPECT_TRUE(GameManager::EventMask.empty());
    EXPECT_TRUE(VoiceOverManager::GlobalPause);
    engine::RectTransform* frame = Spotlit(0, 0);
    MainPanel* house = UIMgr::GetPanel<MainPanel>();
    ASSERT_TRUE(house && frame);
    const engine::Vector2 button = ScreenPoint(dynamic_cast<engine::RectTransform*>(house->outSideBtn->transform()));
    const engine::Vector2 framed = ScreenPoint(frame);
    EXPECT_NEAR(button.x, framed.x, 2.0f);
    EXPECT_NEAR(button.y, framed.y, 2.0f);

    KEventSystem::SendEvent(GameSystemEvents::GuideStepOver, engine::Payload{-1});
    EXPECT_EQ(0, Host()->RunningStep()) << "a second start leaves the running step alone";

    TapAt({20.0f, 20.0f});
    Frames(30);
    EXPECT_FALSE(Shown("OutSidePanel")) << "a tap outside the spotlight reached the screen";
    EXPECT_EQ(0, Host()->RunningStep());

    TapAt(framed);
    ASSERT_TRUE(Pump([] { return Shown("OutSidePanel"); })) << "the tap inside did not open the front yard";
    EXPECT_EQ(-1, Host()->RunningStep());
    EXPECT_FALSE(Host()->circleMask->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ServerHas(uid, 1)) << "the front yard's id 1 is saved on the server";
}

TEST_F(FirstPlayTest, QuittingInStepZeroMeetsStepZeroAgainOnTheNextStart) {
    StartAsNewGuest();
    ASSERT_TRUE(WaitStep(0));
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(WaitStep(0)) << "the opening and step 0 did not come back";
}

TEST_F(FirstPlayTest, StepOneLeadsFromTheBookrackIntoTheAlbumAndResumesAfterAQuit) {
    const int uid = StartAsNewGuest();
    ASSERT_TRUE(WaitStep(0));
    TapAt(ScreenPoint(Spotlit(0, 0)));
    ASSERT_TRUE(ServerHas(uid, 1));

    // A player who quits now comes back in the front yard; the house brings step 1.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(-1, Host()->RunningStep()) << "step 0 is done";
    ASSERT_TRUE(Pump([] { return Shown("OutSidePanel"); }));
    Frames(30);
    EXPECT_EQ(-1, Host()->RunningStep()) << "the arrival in the front yard starts nothing";
    EnterHouse();
    LeaveTheVisitorsStory();
    ASSERT_TRUE(WaitStep(1));
    EXPECT_TRUE(GuidePanel::IsGuiding);
    EXPECT_EQ(std::vector<NPCType>{NPCType::Bookrack}, GameManager::EventMask);
    Spotlit(1, 0);

    // Quit in the middle of step 1: it runs again from its start.
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(GuidePanel::IsGuiding) << "the host's end clears the guiding flag";
    EnterHouse();
    LeaveTheVisitorsStory();
    ASSERT_TRUE(WaitStep(1));

    // The spotlight stands on the bookrack itself: a tap inside it opens the
    // album. The visitor's story, opened and left, is in it as newly
    // collected: step 1 points at its cell, and the tap there completes id 2
    // and leaves the album usable.
    Frames(30);
    TapAt(ScreenPoint(Spotlit(1, 0)));
    EXPECT_TRUE(GameManager::EventMask.empty()) << "the bookrack leaves the tap mask on its tap";
    ASSERT_TRUE(Pump([] { return Shown("StudyPanel"); })) << "the bookrack did not open the album";
    ASSERT_TRUE(Pump([] {
        return Host()->circleMask->gameObject()->activeInHierarchy() && Host()->circleMask->Target.Get() == Host()->Step(1)->Frame(1);
    })) << "no spotlight on the new story";
    Frames(30);
    TapAt(ScreenPoint(Spotlit(1, 1)));
    ASSERT_TRUE(Pump([] { return GameManager::Instance()->HasTutorialed(2); }));
    EXPECT_TRUE(ServerHas(uid, 2)) << "id 2 is saved on the server";
    StudyPanel* album = UIMgr::GetPanel<StudyPanel>();
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->collectSV->scrollRect()->vertical()) << "the album scrolls again";
}

}  // namespace
}  // namespace boottest
