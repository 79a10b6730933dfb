// The reward, offer and text pop-ups opened as their openers open them, and
// used through taps on the screen; advertisements through the scripted host.
#include <optional>

#include "CommonTest.h"
#include "core/tables/models/StoryModel.h"
#include "core/tables/models/WoodCarvingModel.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/TipsPanel.h"
#include "screens/common/WatchAdPanel.h"

namespace commontest {
namespace {

using PopUps = CommonTest;

Story StoryOfRarity(int rare) {
    // A copy, so changing the rarity leaves the story table as it was.
    Story story = Must(StoryModel::Instance().GetStoryById(101));
    story.rare = rare;
    return story;
}

NewRewardPanel& OpenReward(std::shared_ptr<NewRewardPanelData> data) {
    return Must(UIMgr::OpenPanel<NewRewardPanel>(UILevel::Level2, data));
}

TEST_F(PopUps, TheRewardShowsAStoryWithTheMarkOfItsRarityOnly) {
    struct Case {
        int rare;
        bool level1, level2, level3;
    };
    // The marks do not follow the numbers: rarity 0 lights level3, 1 lights level1 and 2 lights
    // level2. The cases run one after another in one test, so a mark left on from the case before
    // would show up as a failure.
    for (const Case& c : {Case{0, false, false, true}, Case{1, true, false, false}, Case{2, false, true, false}}) {
        SCOPED_TRACE("rare " + std::to_string(c.rare));
        auto data = std::make_shared<NewRewardPanelData>();
        data->story = StoryOfRarity(c.rare);
        NewRewardPanel& panel = OpenReward(data);
        Step();
        EXPECT_TRUE(Shown(panel.storyRoot.Get()));
        EXPECT_FALSE(Shown(panel.itemRoot.Get()));
        EXPECT_EQ(Shown(panel.level1.Get()), c.level1);
        EXPECT_EQ(Shown(panel.level2.Get()), c.level2);
        EXPECT_EQ(Shown(panel.level3.Get()), c.level3);
        EXPECT_EQ(Must(panel.name).text(), Doc(data->story->name));
        const engine::Image& icon = Must(panel.storyIcon);
        ASSERT_TRUE(icon.sprite()) << "the album icon of the story";
        // The size is compared with the sprite's own, so an icon stretched to a fixed frame fails.
        EXPECT_EQ(Must(icon.rectTransform()).sizeDelta(), icon.sprite()->size()) << "at its native size";
        TapOn(Must(panel.closeBtn).gameObject());
    }
}

TEST_F(PopUps, TheRewardShowsAnUnlockedItemWithTheChapterItIsNewFor) {
    for (const int id : {201, 211}) {
        const WoodCarving item = Must(WoodCarvingModel::Instance().GetWoodCarvingById(id));
        SCOPED_TRACE("item " + std::to_string(id) + " of season " + std::to_string(item.season));
        auto data = std::make_shared<NewRewardPanelData>();
        data->newItem = item;
        NewRewardPanel& panel = OpenReward(data);
        Step();
        EXPECT_FALSE(Shown(panel.storyRoot.Get()));
        EXPECT_TRUE(Shown(panel.itemRoot.Get()));
        EXPECT_TRUE(Shown(Must(panel.desc).gameObject()));
        EXPECT_EQ(Must(panel.name).text(), Doc(item.name));
        // The season comes from the table, so the expected line follows the data: text 404 for
        // season 1 and text 412 for the others.
        EXPECT_EQ(Must(panel.desc).text(), Doc(item.season == 1 ? 404 : 412));
        ASSERT_TRUE(Must(panel.itemIcon).sprite());
        TapOn(Must(panel.closeBtn).gameObject());
    }
    // A story after an item: the item's chapter line does not stay under it.
    auto data = std::make_shared<NewRewardPanelData>();
    data->story = StoryOfRarity(0);
    NewRewardPanel& panel = OpenReward(data);
    Step();
    // The close button hides this panel without destroying it, so the description shown for the
    // item must be switched off when the story is set.
    EXPECT_FALSE(Shown(Must(panel.desc).gameObject()));
}

TEST_F(PopUps, TheRewardOpensByNameAsTheGameManagerOpensIt) {
    auto data = std::make_shared<NewRewardPanelData>();
    data->newItem = Must(WoodCarvingModel::Instance().GetWoodCarvingById(203));
    UIPanel* opened = UIMgr::OpenPanel("NewRewardPanel", UILevel::Level2, data);
    Step();
    // Opening by name gives back the base type; the cast proves that the name led to the right
    // class.
    auto* panel = dynamic_cast<NewRewardPanel*>(opened);
    ASSERT_TRUE(panel);
    EXPECT_EQ(Must(panel->name).text(), Doc(data->newItem->name));
}

TEST_F(PopUps, TheRewardHidesOnCloseAndThenRunsItsCallback) {
    Watch(GameSystemEvents::OnPanelHide);
    Watch(GameSystemEvents::OnPanelClose);
    int calls = 0;
    bool hiddenWhenCalled = false;
    auto data = std::make_shared<NewRewardPanelData>();
    data->story = StoryOfRarity(1);
    data->callback = [&] {
        ++calls;
        // The callback looks the panel up because it is written before the panel is opened. It
        // runs inside the close, and finding the object already inactive proves the order: hide
        // first, then call.
        NewRewardPanel* panel = UIMgr::GetPanel<NewRewardPanel>();
        hiddenWhenCalled = panel && !panel->gameObject()->activeSelf();
    };
    NewRewardPanel& panel = OpenReward(data);
    Step();
    TapOn(Must(panel.closeBtn).gameObject());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hiddenWhenCalled);
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelHide), std::vector<std::string>{"NewRewardPanel"});
    EXPECT_TRUE(NamesOf(GameSystemEvents::OnPanelClose).empty()) << "hidden, not closed";
    // The same address shows that the hidden panel is kept, which also keeps the reference valid
    // for the second opening.
    EXPECT_EQ(UIMgr::GetPanel<NewRewardPanel>(), &panel);

    // Opened without a record it shows, and closes, without trouble.
    OpenReward(nullptr);
    Step();
    TapOn(Must(panel.closeBtn).gameObject());
    // Still 1: opening with a null record must also drop the callback of the record before it.
    EXPECT_EQ(calls, 1);
}

WatchAdPanel& OpenOffer(std::shared_ptr<WatchAdPanelData> data) {
    return Must(UIMgr::OpenPanel<WatchAdPanel>(UILevel::Level2, data));
}

TEST_F(PopUps, TheOfferShowsItsTextsWithTheDefaultsAndTheAmountBesideTheIcon) {
    // The title, button text and count are what the opener passes; the fields after them are what
    // the panel should show.
    struct Case {
        const char* what;
        std::string title, btnDesc;
        int count;
        std::string shownTitle, shownDesc, shownCount;
        engine::Vector2 icon;
    };
    const std::string watch = Doc(561);
    // An empty text falls back on text 561. A count above 0 is written as "X 60" and moves the
    // icon 61 to the left to make room, while 0 and -3 leave the amount blank and the icon in the
    // middle.
    const std::vector<Case> cases{
        {"defaults, no amount", "", "", 0, watch, watch, "", {0, 0}},
        {"own texts, an amount", "More wood", "Take it", 60, "More wood", "Take it", "X 60", {-61, 0}},
        {"a negative amount", "", "Go", -3, watch, "Go", "", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_shared<WatchAdPanelData>();
        data->title = c.title;
        data->btnDesc = c.btnDesc;
        data->content = "Watch a short film for wood.";
        data->iconname = "icon_wood";
        data->count = c.count;
        WatchAdPanel& panel = OpenOffer(data);
        Step();
        EXPECT_EQ(Must(panel.title).text(), c.shownTitle);
        EXPECT_EQ(Must(panel.desc).text(), c.shownDesc);
        EXPECT_EQ(Must(panel.count).text(), c.shownCount);
        EXPECT_EQ(Must(panel.content).text(), data->content);
        EXPECT_EQ(Must(Must(panel.item).rectTransform()).anchoredPosition(), c.icon);
        EXPECT_TRUE(Must(panel.item).sprite());
        TapOn(Must(panel.backBtn).gameObject());
        Step();
        // Unlike the reward, the offer is closed for good, so each round of the loop opens a new
        // panel.
        EXPECT_EQ(UIMgr::GetPanel<WatchAdPanel>(), nullptr);
    }
}

// An offer whose callback records what it heard.
struct OfferProbe {
    // Keeps each answer, so a callback that never ran (empty) differs from one that ran with
    // false, and a second run shows as a second entry.
    std::vector<bool> heard;
    int oks = 0;
    std::shared_ptr<WatchAdPanelData> Make(bool withOk = false) {
        auto data = std::make_shared<WatchAdPanelData>();
        data->content = "An offer";
        data->iconname = "icon_wood";
        data->count = 30;
        // Both callbacks hold a pointer to this probe, so it must stay in place for as long as the
        // offer can call them.
        data->callback = [this](bool watched) { heard.push_back(watched); };
        // Whether okcallback is set decides what the button does: with it the offer ends at once,
        // without it an advertisement is asked for.
        if (withOk) data->okcallback = [this] { ++oks; };
        return data;
    }
};

TEST_F(PopUps, AnOfferWithOkCallbackNeverShowsAnAdvertisement) {
    OfferProbe probe;
    WatchAdPanel& panel = OpenOffer(probe.Make(true));
    Step();
    TapOn(Must(panel.watchAdBtn).gameObject());
    EXPECT_EQ(probe.oks, 1);
    EXPECT_TRUE(probe.heard.empty());
    // The scripted host records the calls made to it, so an empty list proves that no
    // advertisement was requested.
    EXPECT_TRUE(host->CallsOf("showAd").empty());
    EXPECT_EQ(UIMgr::GetPanel<WatchAdPanel>(), nullptr) << "closed";
}

TEST_F(PopUps, AWatchedAdvertisementRunsTheCallbackOnceAndClosesAFailedOneLeavesTheOfferOpen) {
    Watch(GameSystemEvents::OnPanelClose);
    OfferProbe probe;
    WatchAdPanel& panel = OpenOffer(probe.Make());
    Step();
    TapOn(Must(panel.watchAdBtn).gameObject());
    ASSERT_EQ(host->CallsOf("showAd").size(), 1u);
    engine::host::ScriptedHost::Send("ShowAdCallbackFailed");
    // The frames give the host's message time to reach the panel before the checks.
    Step(2);
    EXPECT_TRUE(probe.heard.empty());
    ASSERT_EQ(UIMgr::GetPanel<WatchAdPanel>(), &panel) << "still open to try again";
    EXPECT_TRUE(panel.gameObject()->activeSelf());

    TapOn(Must(panel.watchAdBtn).gameObject());
    // The failure must leave the button usable, so a second tap makes a second request.
    EXPECT_EQ(host->CallsOf("showAd").size(), 2u);
    engine::host::ScriptedHost::Send("ShowAdCallbackSuccess");
    // Success is reported twice before a frame runs. The callback must still be heard once, and
    // the panel must close once.
    engine::host::ScriptedHost::Send("ShowAdCallbackSuccess");
    Step(3);
    EXPECT_EQ(probe.heard, std::vector<bool>{true});
    EXPECT_EQ(UIMgr::GetPanel<WatchAdPanel>(), nullptr);
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose), std::vector<std::string>{"WatchAdPanel"});
}

TEST_F(PopUps, AnAdvertisementThatEndsAfterItsOfferClosedDoesNothing) {
    OfferProbe first;
    WatchAdPanel& panel = OpenOffer(first.Make());
    Step();
    TapOn(Must(panel.watchAdBtn).gameObject());
    // The offer is closed while its advertisement is still pending, since the host has reported
    // nothing yet.
    TapOn(Must(panel.backBtn).gameObject());
    Step();
    ASSERT_EQ(UIMgr::GetPanel<WatchAdPanel>(), nullptr);

    // Another offer is up by the time the first advertisement reports.
    OfferProbe second;
    WatchAdPanel& next = OpenOffer(second.Make());
    Step();
    // The message does not say which offer it belongs to, so the new offer could take it for its
    // own. It must ignore the message, having asked for no advertisement.
    engine::host::ScriptedHost::Send("ShowAdCallbackSuccess");
    Step(2);
    EXPECT_TRUE(first.heard.empty()) << "the closed offer grants nothing";
    EXPECT_TRUE(second.heard.empty()) << "nor does the one the player has not watched for";
    EXPECT_EQ(UIMgr::GetPanel<WatchAdPanel>(), &next);
    EXPECT_TRUE(next.gameObject()->activeSelf());
}

TEST_F(PopUps, TheBackButtonClosesTheOfferWithoutItsCallback) {
    OfferProbe probe;
    WatchAdPanel& panel = OpenOffer(probe.Make());
    Step();
    TapOn(Must(panel.backBtn).gameObject());
    Step();
    // Going back is not reported as false either: the callback does not run at all.
    EXPECT_TRUE(probe.heard.empty());
    EXPECT_EQ(probe.oks, 0);
    EXPECT_EQ(UIMgr::GetPanel<WatchAdPanel>(), nullptr);
}

TEST_F(PopUps, TheTipsShowTheirTextAndCloseOnTheirButton) {
    Watch(GameSystemEvents::OnPanelClose);
    auto data = std::make_shared<TipsPanelData>();
    data->tips = "Collected stories stay in the album.";
    TipsPanel& panel = Must(UIMgr::OpenPanel<TipsPanel>(UILevel::Level3, data));
    Step();
    EXPECT_EQ(Must(panel.tips).text(), data->tips);
    TapOn(Must(panel.closebtn).gameObject());
    Step();
    // Taps on this button close the panel and do not hide it, so the lookup finds nothing
    // afterwards.
    EXPECT_EQ(UIMgr::GetPanel<TipsPanel>(), nullptr);
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelClose), std::vector<std::string>{"TipsPanel"});
}

TEST_F(PopUps, AClickTipTakesTheTapThatHidesItOnlyWhenEnabled) {
    Watch(GameSystemEvents::OnPanelHide);
    // The enabled pass comes first and hides the panel. The disabled pass reopens the same one, so
    // it also proves that the button is switched off again after having been on.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        auto data = std::make_shared<MessageClickTipsData>();
        data->content = "The door is shut for now.";
        data->btnEnabled = enabled;
        MessageClickTips& panel = Must(UIMgr::OpenPanel<MessageClickTips>(UILevel::Level2, data));
        Step();
        EXPECT_EQ(Must(panel.content).text(), data->content);
        const engine::Button& button = Must(panel.closeBtn);
        EXPECT_EQ(button.interactable(), enabled);
        // With the hit area off as well, the graphic no longer catches the tap, which a button
        // that is merely not interactable would still do.
        EXPECT_EQ(Must(button.targetGraphic()).raycastTarget(), enabled) << "the hit area";
        TapOn(button.gameObject());
        // Enabled, the tap hides the panel; disabled, the panel stays up.
        EXPECT_EQ(panel.gameObject()->activeSelf(), !enabled);
        EXPECT_EQ(UIMgr::GetPanel<MessageClickTips>(), &panel) << "hidden, never closed";
    }
    // One name for two passes: the hide event came from the enabled pass alone.
    EXPECT_EQ(NamesOf(GameSystemEvents::OnPanelHide), std::vector<std::string>{"MessageClickTips"});
}

}  // namespace
}  // namespace commontest
