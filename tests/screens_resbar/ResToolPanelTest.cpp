// The resource bar: its show counter over the other panels' announcements,
// the wood count and its label, the arrival animations, the advertisement
// wood, the feedback mark and the notice page.
#include <string>
#include <vector>

#include "YardTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/core/data/ComponentRegistry.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "online/bridge/ChannelType.h"
#include "online/webview/WebViewPanel.h"
#include "screens/frontyard/OutSidePanel.h"
#include "screens/resbar/ResToolPanel.h"

namespace yardtest {
namespace {

// Checks the resource bar by sending it the events the rest of the game sends and reading its
// counter, labels and animator. The bar is visible while showLevel is above 0, and that counter
// follows the names in the panel show, hide and close events. Wood takes a second path:
// ResourcesSystem holds the true count, its changes reach the bar by event, and the bar runs its
// shown number towards it. Most tests therefore open the bar through OpenOverTheHouse, which
// raises the counter to 1, and then change the wood or send an event.
class ResToolPanelTest : public YardTest {
protected:
    void SetUp() override {
        YardTest::SetUp();
        LoadPlaces({});
        // Existing() is asked so that the assert can tell whether the fixture's game manager has
        // made the system.
        resources = ResourcesSystem::Existing();
        ASSERT_TRUE(resources) << "the game manager made no wood count";
        // Written directly, with no event, before the bar opens. Every test starts from 60 and the
        // expected sums count from there.
        resources->Wooden = 60;
    }

    ResToolPanel& Open() {
        ResToolPanel* bar = UIMgr::OpenPanel<ResToolPanel>(UILevel::TopMenu);
        EXPECT_TRUE(bar);
        Step();
        return *bar;
    }
    // Only the name travels, so no panel of that name has to exist. A test can play any order of
    // shows and hides.
    static void Announce(GameSystemEvents id, const std::string& name) {
        KEventSystem::SendEvent(id, engine::Payload{name});
    }
    // The bar made visible by the house's show.
    ResToolPanel& OpenOverTheHouse() {
        ResToolPanel& bar = Open();
        // The house itself is not opened. Its announcement alone takes the counter from 0 to 1.
        Announce(GameSystemEvents::OnPanelShow, "MainPanel");
        return bar;
    }
    static std::string Shown(const ResToolPanel& bar) { return bar.woodenNum->text(); }

    ResourcesSystem* resources = nullptr;
};

TEST_F(ResToolPanelTest, TheCounterFollowsTheOtherPanelsAnnouncements) {
    using E = GameSystemEvents;
    // This type hides the fixture's Step() inside the test body. No frame is stepped between an
    // event and its checks, so the bar has to react while the event is being sent.
    struct Step {
        E event;
        const char* name;
        int level;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Each step gives the counter expected after it. In the front yard case two shows bring it to
    // 2, the front yard's show sets it to -1 instead of subtracting, and its hide adds 1 to reach
    // 0.
    const Case cases[] = {
        {"the house shows the bar", {{E::OnPanelShow, "MainPanel", 1}, {E::OnPanelHide, "MainPanel", 0}}},
        {"the bag hides it over the house and gives it back when it closes",
         {{E::OnPanelShow, "MainPanel", 1}, {E::OnPanelShow, "BagPanel", 0}, {E::OnPanelClose, "BagPanel", 1}}},
        {"the front yard always leaves -1 and its hide brings 0",
         {{E::OnPanelShow, "MainPanel", 1},
          {E::OnPanelShow, "WorkPanel", 2},
          {E::OnPanelShow, "OutSidePanel", -1},
          {E::OnPanelHide, "OutSidePanel", 0}}},
        {"the cutting view counts like a panel",
         {{E::OnPanelShow, "CollectWood", 1}, {E::OnPanelHide, "CollectWood", 0}}},
        {"other names change nothing",
         {{E::OnPanelShow, "MainPanel", 1}, {E::OnPanelShow, "TipsPanel", 1}, {E::OnPanelClose, "TipsPanel", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResToolPanel& bar = Open();
        // Counters must not carry over between cases. Writing the field does not touch the
        // visibility, so an event with an uncounted name follows to make the bar apply it.
        bar.showLevel = 0;
        Announce(E::OnPanelHide, "none");  // applies the zero
        EXPECT_FALSE(bar.gameObject()->activeSelf()) << "invisible until a panel of the show list is up";
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.name);
            Announce(step.event, step.name);
            EXPECT_EQ(step.level, bar.showLevel);
            EXPECT_EQ(step.level > 0, bar.gameObject()->activeSelf());
        }
    }
}

TEST_F(ResToolPanelTest, TheRealFrontYardsShowAndHideMoveTheCounter) {
    // As the boot screen opens them: by type, no record.
    ResToolPanel& bar = OpenOverTheHouse();
    ASSERT_TRUE(bar.gameObject()->activeSelf());
    // The real panel sends the announcements here, which ties the names and numbers of the table
    // test to what the front yard does.
    ASSERT_TRUE(UIMgr::OpenPanel<OutSidePanel>());
    Step(2);
    EXPECT_EQ(-1, bar.showLevel);
    EXPECT_FALSE(bar.gameObject()->activeSelf()) << "the front yard has no bar";
    UIMgr::HidePanel<OutSidePanel>();
    Step(2);
    EXPECT_EQ(0, bar.showLevel);
}

TEST_F(ResToolPanelTest, TheCountRunsToTheWoodAndTheLabelShowsTheChange) {
    ResToolPanel& bar = OpenOverTheHouse();
    EXPECT_EQ("60", Shown(bar));
    EXPECT_FALSE(bar.addWood->gameObject()->activeSelf());

    resources->AddWood(40);
    StepSeconds(0.25);
    // A quarter of a second in, the number must be on its way, strictly between 60 and 100. It has
    // arrived after 0.55 seconds in all, while the label is still moving and ends later.
    EXPECT_GT(bar.ShownWood(), 60);
    EXPECT_LT(bar.ShownWood(), 100);
    ASSERT_TRUE(bar.addWood->gameObject()->activeSelf());
    EXPECT_EQ("+40", bar.addWood->text());
    // Colours are compared as fractions of 255 with a small tolerance. A gain has 198 red, and the
    // next test expects 205 for a loss.
    const engine::Color gain = bar.addWood->color();
    EXPECT_NEAR(198.0f / 255.0f, gain.r, 0.01f);
    EXPECT_NEAR(113.0f / 255.0f, gain.b, 0.01f);
    StepSeconds(0.3);
    EXPECT_EQ("100", Shown(bar));
    EXPECT_EQ(100, bar.ShownWood());
    StepSeconds(0.6);
    EXPECT_FALSE(bar.addWood->gameObject()->activeSelf()) << "the label goes at the end of its move";
    EXPECT_NEAR(-38.0f, bar.addWood->transform()->localPosition().y, 0.5f);
    EXPECT_NEAR(0.2f, bar.addWood->alpha(), 0.02f);
}

TEST_F(ResToolPanelTest, ACountCutShortGoesOnFromTheNumberItShowedWhateverItsText) {
    ResToolPanel& bar = OpenOverTheHouse();
    resources->AddWood(40);
    StepSeconds(0.25);
    const int midway = bar.ShownWood();
    ASSERT_GT(midway, 60);
    // The text is only a picture of the number: a text that is no number changes nothing.
    bar.woodenNum->SetText("");
    // The true count is already 100 although the bar shows less, so taking 30 leaves 70.
    ASSERT_TRUE(resources->RequestWood(30));
    Step();
    // The new run starts at the midway number and heads for 70, so it stays between the two. A run
    // restarted from the emptied text would fall outside these bounds.
    EXPECT_LE(bar.ShownWood(), midway);
    EXPECT_GE(bar.ShownWood(), 70);
    ASSERT_EQ("-30", bar.addWood->text());
    const engine::Color loss = bar.addWood->color();
    EXPECT_NEAR(205.0f / 255.0f, loss.r, 0.01f);
    EXPECT_NEAR(83.0f / 255.0f, loss.g, 0.01f);
    StepSeconds(0.6);
    EXPECT_EQ("70", Shown(bar));
}

TEST_F(ResToolPanelTest, AnUpdateWithoutAChangeShowsNoLabelAndAChangeOfZeroARedZero) {
    ResToolPanel& bar = OpenOverTheHouse();
    // Setting the count and sending a bare update gives the bar a new total but no amount of
    // change. The number runs to 75 without a label.
    resources->Wooden = 75;
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    Step();
    EXPECT_FALSE(bar.addWood->gameObject()->activeSelf());
    StepSeconds(0.6);
    EXPECT_EQ("75", Shown(bar));

    ASSERT_TRUE(resources->RequestWood(0));
    Step();
    EXPECT_TRUE(bar.addWood->gameObject()->activeSelf());
    // A request for zero is granted and does carry an amount, so the label appears, without a sign
    // and in the colour of a loss.
    EXPECT_EQ("0", bar.addWood->text());
    EXPECT_NEAR(205.0f / 255.0f, bar.addWood->color().r, 0.01f);
}

TEST_F(ResToolPanelTest, APurchasePlaysTheArrivalOfItsSize) {
    struct Case {
        int innerId;
        const char* state;  // "" plays nothing
    };
    // 1003 and 1005 share one animation. 1004 has none: the object is still switched on, but its
    // animator stays in Idle.
    const Case cases[] = {{1001, "gm_01"}, {1002, "gm_02"}, {1003, "gm_03"}, {1005, "gm_03"}, {1004, ""}};
    ResToolPanel& bar = OpenOverTheHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerId);
        // The object is switched off and put back to Idle for each case, otherwise the state left
        // by the case before could pass for this one's.
        bar.mT->gameObject()->SetActive(false);
        bar.mT->Play("Idle");
        KEventSystem::SendEvent(GameSystemEvents::BuyIAPSuccess, engine::Payload{c.innerId});
        EXPECT_TRUE(bar.mT->gameObject()->activeSelf());
        Step();
        const std::string expected = *c.state ? c.state : "Idle";
        EXPECT_TRUE(bar.mT->GetCurrentAnimatorStateInfo().IsName(expected))
            << bar.mT->GetCurrentAnimatorStateInfo().name;
    }
}

TEST_F(ResToolPanelTest, AdvertisementWoodArrivesAfterItsAnimationAndTheMaskAlwaysClears) {
    ResToolPanel& bar = OpenOverTheHouse();
    bar.mT->gameObject()->SetActive(true);
    KEventSystem::SendEvent(GameSystemEvents::GetAdWood, engine::Payload{25});
    // Clicks are blocked as soon as the event is sent, and stay blocked until the wood has been
    // added.
    EXPECT_TRUE(GameManager::ClickEventMask);
    Step(3);
    EXPECT_EQ(60, resources->Wooden) << "the wood waits for the animation";
    StepSeconds(1.5);
    EXPECT_EQ(85, resources->Wooden);
    EXPECT_FALSE(GameManager::ClickEventMask);
    StepSeconds(0.6);
    EXPECT_EQ("85", Shown(bar));
    EXPECT_EQ("+25", bar.addWood->text());

    // The bar destroyed during the wait: the wood still arrives and the mask clears.
    KEventSystem::SendEvent(GameSystemEvents::GetAdWood, engine::Payload{5});
    // One frame lets the wait begin, so the bar is closed in the middle of it. The sum afterwards
    // is 85 + 5 = 90.
    Step();
    UIMgr::ClosePanel<ResToolPanel>();
    StepSeconds(2);
    EXPECT_EQ(90, resources->Wooden);
    EXPECT_FALSE(GameManager::ClickEventMask);
}

TEST_F(ResToolPanelTest, TheFeedbackMarkAndTheShopButtonsFollowTheirSwitches) {
    // The switch is set before the bar opens, since the buttons are checked as they stand after
    // opening.
    GameInnerSetting::Instance().Iap(false);
    ResToolPanel& bar = OpenOverTheHouse();
    EXPECT_FALSE(bar.woodBtn->gameObject()->activeSelf());
    EXPECT_FALSE(bar.storeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(bar.bagBtn->gameObject()->activeSelf());
    EXPECT_FALSE(bar.redPoint->activeSelf());
    KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, engine::Payload{true});
    EXPECT_TRUE(bar.redPoint->activeSelf());
    KEventSystem::SendEvent(GameSystemEvents::ChackFeedbackRedpoint, engine::Payload{false});
    EXPECT_FALSE(bar.redPoint->activeSelf());
    UIMgr::ClosePanel<ResToolPanel>();
    // The first bar has to be gone before the second opening, so that a new one is built under the
    // changed switch.
    Step(2);

    GameInnerSetting::Instance().Iap(true);
    ResToolPanel& withShop = OpenOverTheHouse();
    EXPECT_TRUE(withShop.woodBtn->gameObject()->activeSelf());
    EXPECT_TRUE(withShop.storeBtn->gameObject()->activeSelf());
}

TEST_F(ResToolPanelTest, TheNoticePageIsTheChannelsOwn) {
    struct Case {
        ChannelType channel;
        const char* page;
    };
    // Quenwick and TapTap share a page, and the channels without one of their own get
    // notice_cn.html.
    const Case cases[] = {
        {ChannelType::Quenwick, "notice_taptap.html"}, {ChannelType::TapTap, "notice_taptap.html"},
        {ChannelType::AppStore, "notice_appstore.html"}, {ChannelType::HuaWei, "notice_huawei.html"},
        {ChannelType::OPPO, "notice_oppo.html"},         {ChannelType::VIVO, "notice_vivo.html"},
        {ChannelType::XiaoMi, "notice_xiaomi.html"},     {ChannelType::Bilibili, "notice_bilibili.html"},
        {ChannelType::Meizu, "notice_meizu.html"},       {ChannelType::UC, "notice_uc.html"},
        {ChannelType::GooglePlay, "notice_cn.html"},     {ChannelType::Qihoo, "notice_cn.html"},
        {ChannelType::Samsung, "notice_cn.html"},        {ChannelType::Baidu, "notice_cn.html"},
        {ChannelType::None, "notice_cn.html"},           {ChannelType::Lenovo, "notice_cn.html"},
        {ChannelType::Tencent, "notice_cn.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.page, ResToolPanel::NoticePage(static_cast<int>(c.channel))) << static_cast<int>(c.channel);
    }

    // The bridge's set-up makes the notice page known by name in the game.
    engine::ComponentRegistry::Register<WebViewPanel>("WebViewPanel");
    // The button reads the channel from the game's settings, so it is set before the tap.
    gameSetting_->channelType = static_cast<int>(ChannelType::VIVO);
    ResToolPanel& bar = OpenOverTheHouse();
    TapOn(bar.noticeBtn->gameObject());
    WebViewPanel* page = UIMgr::GetPanel<WebViewPanel>();
    ASSERT_TRUE(page) << "the notice button opened no page";
    ASSERT_TRUE(page->mData);
    // The first check ties the page to NoticeUrl, the function the bar offers. The second pins the
    // file name, which the first would not notice if NoticeUrl itself changed.
    EXPECT_EQ(ResToolPanel::NoticeUrl(static_cast<int>(ChannelType::VIVO)), page->mData->Url);
    EXPECT_TRUE(page->mData->Url.ends_with("/notice_vivo.html"));
    EXPECT_FALSE(bar.gameObject()->activeSelf()) << "the notice page hides the bar";
}

TEST_F(ResToolPanelTest, ACountThatDriftedFromTheServersIsMendedFromItsAnswer) {
    StartServer();
    ASSERT_GT(SignInGuest(), 0);
    ResToolPanel& bar = OpenOverTheHouse();
    // The server holds a new player's 60; the client believes it has 10.
    resources->Wooden = 10;
    // The bar is brought to the wrong 10 first, so the later run to 60 is seen to start from
    // there.
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    StepSeconds(0.6);
    ASSERT_EQ("10", Shown(bar));
    // 20 cannot be taken from 10, so the request is refused. The refusal also leads to the
    // server's count being fetched, which arrives later and is waited for.
    EXPECT_FALSE(resources->RequestWood(20));
    ASSERT_TRUE(Pump([&] { return resources->Wooden == 60; })) << "the server's count never came";
    StepSeconds(0.6);
    EXPECT_EQ("60", Shown(bar));
    // The correction is shown as an ordinary gain: 60 - 10 = 50.
    EXPECT_EQ("+50", bar.addWood->text());
}

}  // namespace
}  // namespace yardtest
