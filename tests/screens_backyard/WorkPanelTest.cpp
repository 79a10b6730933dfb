// The backyard: chops judged in, below and above the band and the wood the
// server gives for them, running out and the refill at the server's time, a
// chop that fails, the countdown, the advertisement wood pile, the
// merchant's lines and patience, his mood by purchases, and the animal.
#include <algorithm>
#include <string>
#include <vector>

#include "BackyardTest.h"
#include "core/game/GameManager.h"
#include "core/scenes/BackyardCanvas.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/DocModel.h"
#include "core/tables/GameStateHooks.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/WoodRewardModel.h"
#include "core/tables/models/VendorTalkModel.h"
#include "core/world/TimeUtil.h"
#include "engine/anim/Animator.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"
#include "screens/common/WatchAdPanel.h"
#include "screens/backyard/WorkPanel.h"

namespace backyardtest {
namespace {

// Helpers shared by the tests below. A chop is judged by the scale of the cursor, so the tests
// freeze the cursor at a chosen scale instead of timing a tap against its animation. The static
// helpers look into the scene and the talk table, because the merchant, his bubble and the piles
// belong to the scene and not to the panel.
class WorkPanelTest : public BackyardTest {
protected:
    // Into the cutting view by its button, the cursor held still at the scale.
    void EnterCutting(WorkPanel& panel) {
        TapOn(panel.collectWooden->gameObject());
        ASSERT_TRUE(panel.IsCutting());
    }
    // The animator has to be off before the scale is set, or its next frame would write its own
    // scale over this one and the judgement would depend on timing.
    void HoldCursor(WorkPanel& panel, float scale) {
        panel.cutBtnAnim->SetEnabled(false);
        panel.cursors->SetLocalScale({scale, scale, 1.0f});
    }
    // A tap on the cut button and everything that follows from it.
    void Chop(WorkPanel& panel, float scale) {
        HoldCursor(panel, scale);
        TapOn(panel.cutBtn->gameObject());
        // Checked between the tap and the answer, the only time when both buttons are locked.
        // After Answered() a view with chops left has them open again.
        EXPECT_FALSE(panel.cutBtn->interactable()) << "no second chop while one is under way";
        EXPECT_FALSE(panel.backCutBtn->interactable());
        Answered();
        StepSeconds(1.0);  // the log's animation
    }
    static engine::GameObject* Pile() { return ScenesManager::Existing()->GetWood()->gameObject(); }
    static engine::GameObject* AdPile() { return BackyardCanvas::Instance()->mucai.Get(); }
    // An empty string covers both a bubble without a text component and one whose text was never
    // filled, so tests can compare with "" in either case.
    static std::string BubbleText() {
        auto texts = ScenesManager::Existing()->GetBManPop()->gameObject()->GetComponentsInChildren<engine::Text>(true);
        return texts.empty() ? std::string() : texts.front()->text();
    }
    static float BubbleScale() { return ScenesManager::Existing()->GetBManPop()->localScale().x; }
    // Gives every line the table allows for this kind of talk at this mood and date. The game
    // draws one of them, so the tests look for the bubble's text in the list instead of expecting
    // one fixed sentence.
    static std::vector<std::string> Lines(int type, int level) {
        std::vector<std::string> lines;
        for (const VendorTalk* row : VendorTalkModel::Instance().Candidates(type, level, GameStateHooks::Calendar())) {
            lines.push_back(Doc(row->content));
        }
        return lines;
    }
    static std::string Doc(int id) { return DocModel::Instance().GetDocFastById(id); }
};

TEST_F(WorkPanelTest, TheCursorIsJudgedByItsScaleWithBothBoundsInsideTheBand) {
    struct Case {
        float scale;
        int judgement;
    };
    // The band runs from 1.32 to 1.47 with both ends inside: 1.3199 is still below (2), 1.32 and
    // 1.47 are in (1), and 1.4701 is already above (3).
    for (const Case c : {Case{1.0f, 2}, Case{1.3199f, 2}, Case{1.32f, 1}, Case{1.4f, 1}, Case{1.47f, 1},
                         Case{1.4701f, 3}, Case{1.8f, 3}}) {
        EXPECT_EQ(c.judgement, WorkPanel::CalcFac(c.scale)) << c.scale;
    }
}

TEST_F(WorkPanelTest, TheCountdownShowsWholeMinutesAndSeconds) {
    EXPECT_EQ("00:00", WorkPanel::CountdownText(0));
    EXPECT_EQ("00:59", WorkPanel::CountdownText(59));
    EXPECT_EQ("01:00", WorkPanel::CountdownText(60));
    // 7500 / 60 is 125 with no remainder, and the minutes part simply grows to three digits.
    EXPECT_EQ("125:00", WorkPanel::CountdownText(7500)) << "minutes are not folded into hours";
}

TEST_F(WorkPanelTest, EachChopGivesTheServersWoodForItsJudgement) {
    WorkPanel& panel = OpenBackyard();
    EXPECT_EQ(3, Resources().CanClickTimes) << "the show asks the server for the pile";
    EXPECT_EQ(3, ScenesManager::Existing()->CurScene());
    EXPECT_TRUE(Pile()->activeSelf());
    EXPECT_TRUE(panel.collectWooden->interactable());

    EnterCutting(panel);
    EXPECT_TRUE(GameManager::ClickEventMask) << "scene taps wait while cutting";
    EXPECT_FALSE(panel.backBtn->gameObject()->activeSelf());
    // Entering announces the view under its own name although it is part of the panel, so
    // listeners can treat it like a panel that was shown.
    EXPECT_EQ((std::vector<Announcement>{{GameSystemEvents::OnPanelShow, "CollectWood"}}), announced);

    struct Case {
        float scale;
        int judgement;
        int wood;  // the server's settings: 10 in the band, 5 outside it
    };
    const Case cases[] = {{1.40f, 1, 10}, {1.10f, 2, 5}, {1.70f, 3, 5}};
    int left = 3;
    // Client and server are followed separately: the client's count shows what the player sees,
    // the server's what was really granted. Over the three chops both must grow by 10 + 5 + 5 =
    // 20.
    int serverWood = ServerWood();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.judgement);
        const int wood = Resources().Wooden;
        const int updates = canCollectUpdates;
        Chop(panel, c.scale);
        --left;
        EXPECT_EQ(c.judgement, panel.FacType);
        EXPECT_EQ(wood + c.wood, Resources().Wooden);
        EXPECT_EQ(serverWood + c.wood, ServerWood()) << "the server decides the wood";
        serverWood = ServerWood();
        EXPECT_EQ(left, Resources().CanClickTimes);
        // One update for each chop, whatever its judgement.
        EXPECT_EQ(updates + 1, canCollectUpdates);
        // The third chop brings left to 0 and closes the view, so the buttons and the axe are
        // looked at only after the first two.
        if (left > 0) {
            EXPECT_TRUE(panel.IsCutting());
            EXPECT_TRUE(panel.cutBtn->interactable());
            EXPECT_TRUE(panel.futou->gameObject()->activeSelf());
        }
    }
    // The last chop leaves the cutting view the way every leave does.
    EXPECT_FALSE(panel.IsCutting());
    EXPECT_FALSE(GameManager::ClickEventMask);
    EXPECT_TRUE(panel.backBtn->gameObject()->activeSelf());
    EXPECT_EQ((std::vector<Announcement>{{GameSystemEvents::OnPanelShow, "CollectWood"},
                                         {GameSystemEvents::OnPanelHide, "CollectWood"}}),
              announced);
    EXPECT_FALSE(Pile()->activeSelf());
    EXPECT_FALSE(panel.collectWooden->interactable());

    // With no chop left the start button and the pile do nothing.
    panel.OnCollectWooden();
    // Called directly, since the button is no longer interactable: the method itself must refuse
    // to enter with no chops left.
    EXPECT_FALSE(panel.IsCutting());
}

TEST_F(WorkPanelTest, AnEmptyPileCountsDownAndRegrowsAtTheServersRefillTime) {
    WorkPanel& panel = OpenBackyard();
    EnterCutting(panel);
    // Three chops in the band use up the whole pile, which is what makes the server set a refill
    // time.
    for (int i = 0; i < 3; ++i) Chop(panel, 1.4f);
    ASSERT_EQ(0, Resources().CanClickTimes);
    Step();
    ASSERT_TRUE(panel.timerecovery->activeSelf());
    const std::int64_t left = Resources().nexttime - TimeUtil::GetCurrentTime();
    // The refill lies about 1800 seconds ahead. The loose lower bound leaves room for the seconds
    // that the chops and their animations have taken.
    EXPECT_GT(left, 1700);
    EXPECT_EQ(WorkPanel::CountdownText(left), panel.nexttime->text());

    // Half an hour later by both clocks.
    serverClockAhead_ += 1801;
    // Both clocks must move together. With only the client's moved, the server would still find
    // the refill too early; with only the server's moved, the countdown would go on running. 1801
    // is one second past the half hour.
    TimeUtil::ServerTime += 1801;
    Step();
    // The countdown goes away in the next frame by the client's clock alone, while the new pile is
    // checked only after the server's answer.
    EXPECT_FALSE(panel.timerecovery->activeSelf());
    Answered();
    EXPECT_EQ(3, Resources().CanClickTimes);
    EXPECT_TRUE(Pile()->activeSelf());
    EXPECT_TRUE(panel.collectWooden->interactable());
    EXPECT_FALSE(panel.timerecovery->activeSelf()) << "a full pile has no countdown";
}

TEST_F(WorkPanelTest, ThePileAndTheCountdownFollowTheChopsLeft) {
    struct Case {
        int cuts;
        bool pile;
        bool usable;
        bool countdown;  // with a refill time ahead
    };
    // A full pile of 3 shows no countdown even with a refill time ahead. The 4 lies above a full
    // pile and is treated as no usable pile at all: no logs, no button and no countdown.
    const Case cases[] = {{0, false, false, true}, {1, true, true, true}, {2, true, true, true},
                          {3, true, true, false}, {4, false, false, false}};
    WorkPanel& panel = OpenBackyard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cuts);
        Resources().CanClickTimes = c.cuts;
        // The refill time is the same distance ahead in every row, so that the differences between
        // rows come from the chops left alone.
        Resources().nexttime = TimeUtil::GetCurrentTime() + 7500;
        panel.RefreshClickTimes();
        Step();
        EXPECT_EQ(c.pile, Pile()->activeSelf());
        EXPECT_EQ(c.pile, BackyardCanvas::Instance()->cutWoodTips->gameObject()->activeSelf());
        EXPECT_EQ(c.usable, panel.collectWooden->interactable());
        EXPECT_EQ(c.countdown, panel.timerecovery->activeSelf());
        if (c.countdown) {
            // 7,500 s ahead, less the frame just stepped: minutes past 59, not hours.
            EXPECT_EQ(WorkPanel::CountdownText(Resources().nexttime - TimeUtil::GetCurrentTime()),
                      panel.nexttime->text());
            // The text is 125:00 or, a moment later, 124:59. Both begin with "12", so the check
            // holds whichever second the frame falls in, while a clock with hours would begin with
            // "02".
            EXPECT_EQ("12", panel.nexttime->text().substr(0, 2));
        }
    }
}

TEST_F(WorkPanelTest, ARefusedChopLeavesTheViewUsableAndTakesTheServersPile) {
    WorkPanel& panel = OpenBackyard();
    EnterCutting(panel);
    for (int i = 0; i < 3; ++i) Chop(panel, 1.4f);
    // The client believes in a chop the server no longer has.
    Resources().CanClickTimes = 1;
    // Makes the start button usable again from the changed count; without it the tap in
    // EnterCutting() would find the button still off.
    panel.RefreshClickTimes();
    EnterCutting(panel);
    // Drops the announcements of the first round, so that the list below holds only what follows
    // the refused chop.
    announced.clear();
    const int wood = Resources().Wooden;
    Chop(panel, 1.4f);
    EXPECT_EQ(wood, Resources().Wooden);
    EXPECT_TRUE(panel.futou->gameObject()->activeSelf());
    EXPECT_TRUE(panel.cutBtn->interactable());
    EXPECT_TRUE(panel.backCutBtn->interactable());
    // The client's 1 is replaced by the server's 0. With nothing left to chop the view then closes
    // by itself, which is why a single hide is announced.
    EXPECT_EQ(0, Resources().CanClickTimes) << "the pile as the server has it";
    EXPECT_FALSE(panel.IsCutting());
    EXPECT_EQ((std::vector<Announcement>{{GameSystemEvents::OnPanelHide, "CollectWood"}}), announced);
    EXPECT_FALSE(GameManager::ClickEventMask);
}

TEST_F(WorkPanelTest, AChopWithoutAnAnswerLeavesTheWayOutOpen) {
    WorkPanel& panel = OpenBackyard();
    EnterCutting(panel);
    const int wood = Resources().Wooden;
    // Stopped after the view is open and before the chop, so the request goes out and gets no
    // answer.
    StopServer();
    Chop(panel, 1.4f);
    EXPECT_EQ(wood, Resources().Wooden);
    // Unlike a refusal, a missing answer brings no pile from the server, so the view stays open.
    // The buttons must be freed all the same, or the player would be stuck in it.
    EXPECT_TRUE(panel.IsCutting());
    EXPECT_TRUE(panel.cutBtn->interactable()) << "another try is possible";
    EXPECT_TRUE(panel.backCutBtn->interactable());
    TapOn(panel.backCutBtn->gameObject());
    EXPECT_FALSE(panel.IsCutting());
    EXPECT_FALSE(GameManager::ClickEventMask);
}

TEST_F(WorkPanelTest, TheAdvertisementPileNeedsAnEmptyPileAReadyAdvertisementAndGrantsLeft) {
    struct Case {
        const char* name;
        int cuts;
        int grants;
        int adsLeft;
        bool shown;
    };
    // The first row meets all the conditions and each of the others breaks exactly one, so a
    // failing row names the condition that is not heeded.
    const Case cases[] = {
        {"all three", 0, 5, 10, true},
        {"a chop left", 1, 5, 10, false},
        {"no grant left", 0, 0, 10, false},
        {"no advertisement left today", 0, 5, 0, false},
    };
    WorkPanel& panel = OpenBackyard();
    GameManager& game = Game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources().CanClickTimes = c.cuts;
        game.getwoodtimes = c.grants;
        game.adtotaltimes = c.adsLeft;
        // Setting the fields changes nothing on screen by itself; this event makes the panel look
        // at them again.
        KEventSystem::SendEvent(GameSystemEvents::AdTimesRefresh);
        EXPECT_EQ(c.shown, AdPile()->activeSelf());
    }
    // The n-th grant offers the wood of its row; past the rows, 20.
    game.getwoodtimes = 5;
    // The grants count down: with 5 left the next is the first, so it takes row 1001.
    EXPECT_EQ(WoodRewardModel::Instance().GetWoodRewardById(1001)->woodReward, panel.AdWoodOffer());
    game.getwoodtimes = -10;
    // -10 lies far beyond the table, and the offer falls back to a fixed 20 instead of reading a
    // row that is not there.
    EXPECT_EQ(20, panel.AdWoodOffer());
}

TEST_F(WorkPanelTest, AWatchedAdvertisementBringsTheServersWoodThroughTheResourceBar) {
    WorkPanel& panel = OpenBackyard();
    Resources().CanClickTimes = 0;
    Game().getwoodtimes = 5;
    Game().adtotaltimes = 10;
    int granted = 0;
    // Adds up the amounts carried by the event, counting a payload without a number as 0, so
    // granted stays 0 if the wood never comes.
    OnEvent onGrant = [&granted](int, const engine::Payload& param) {
        granted += engine::PayloadGetOr<int>(param, 0, 0);
    };
    KEventSystem::RegisterEvent(GameSystemEvents::GetAdWood, onGrant);
    panel.OnAdGetWoodBtnClick();
    Step(2);
    UIPanel* offer = UIMgr::GetPanel("WatchAdPanel");
    ASSERT_TRUE(offer);
    // The scripted result has to be queued before the button is pressed, because the advertisement
    // is asked for from there.
    dialogs->advertisements.push_back(true);
    auto* watch = dynamic_cast<WatchAdPanel*>(offer);
    ASSERT_TRUE(watch);
    // The offer sheet must promise the same amount as the panel, and this is read before the grant
    // count falls and may change the next offer.
    EXPECT_EQ(panel.AdWoodOffer(), watch->_Data->count);
    watch->OnWatchAdBtnClick();
    Answered();
    EXPECT_EQ(1, dialogs->advertisementsShown);
    EXPECT_GT(granted, 0);
    EXPECT_EQ(4, Game().getwoodtimes) << "the server counts the grant";
    // The handler holds a reference to the local counter, so it must not stay registered after the
    // test returns.
    KEventSystem::UnRegisterEvent(GameSystemEvents::GetAdWood, onGrant);
}

TEST_F(WorkPanelTest, TheMerchantsMoodFollowsHisPurchasesAtTheLevelBoundaries) {
    struct Case {
        int exp;
        int level;
    };
    // Levels end at 3, 8, 15 and 30 purchases; past the last row, the last level.
    const Case cases[] = {{0, 1}, {2, 1}, {3, 2}, {7, 2}, {8, 3}, {14, 3}, {15, 4}, {29, 4}, {30, 4}, {99, 4}};
    // The record is saved before the panel opens, and the panel is hidden after each row so that
    // the next opening is a fresh show that works out the mood again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        SetVisitor(Merchant({1, 2}, c.exp));
        WorkPanel& panel = OpenBackyard();
        // A boundary belongs to the next level: 2 purchases are still level 1 and 3 are level 2.
        // From 15 on the level stays 4, also for 30 and 99.
        EXPECT_EQ(c.level, panel.BMFeeling);
        EXPECT_TRUE(ScenesManager::Existing()->GetBusinessman()->gameObject()->activeSelf());
        HideBackyard();
    }
}

TEST_F(WorkPanelTest, ClosingTheShopEmptyHandedTooOftenBringsAComplaint) {
    RandomDraw::SetSource([](int, int high) { return high - 1; });  // no greeting
    SetVisitor(Merchant({1, 2}));
    WorkPanel& panel = OpenBackyard();
    // Read after the panel is open, since the lines depend on the mood that the show works out.
    const std::vector<std::string> complaints = Lines(WorkPanel::Complaint, panel.BMFeeling);
    ASSERT_FALSE(complaints.empty());
    const auto complained = [&] {
        return std::find(complaints.begin(), complaints.end(), BubbleText()) != complaints.end();
    };

    // The first visit of the run starts at patience 1: the second close complains.
    panel.CloseCallback(false);
    // Each close without a purchase adds one: 1 becomes 2 without a word, and the next one brings
    // the complaint and sets the patience back to 0.
    EXPECT_EQ(2, panel.BMValue);
    EXPECT_FALSE(complained());
    panel.CloseCallback(false);
    EXPECT_EQ(0, panel.BMValue);
    EXPECT_TRUE(complained());
    StepSeconds(0.3);
    // An open bubble rests at a scale of 0.7 and a closed one at 0, so the scale tells whether a
    // line can be seen; the text alone stays behind.
    EXPECT_FLOAT_EQ(0.7f, BubbleScale());
    // Together with the 0.3 above this makes 3.8 seconds, enough for the three seconds and the
    // closing movement.
    StepSeconds(3.5);
    EXPECT_FLOAT_EQ(0.0f, BubbleScale()) << "the bubble closes after three seconds";

    // Hiding the backyard empties the patience: after it, the third close complains.
    HideBackyard();
    // From 0 the closes count 1, then 2, and the third one complains, one more than on the first
    // visit.
    EXPECT_EQ(0, panel.BMValue);
    OpenBackyard();
    panel.CloseCallback(false);
    panel.CloseCallback(false);
    EXPECT_EQ(2, panel.BMValue);
    panel.CloseCallback(false);
    EXPECT_EQ(0, panel.BMValue);

    // A purchase gets thanks and empties it too.
    panel.BMValue = 2;
    // At 2 an empty-handed close would bring a complaint, so thanks here show that a purchase is
    // looked at before the patience.
    panel.CloseCallback(true);
    EXPECT_EQ(0, panel.BMValue);
    const std::vector<std::string> thanks = Lines(WorkPanel::Thanks, panel.BMFeeling);
    EXPECT_NE(thanks.end(), std::find(thanks.begin(), thanks.end(), BubbleText()));
}

TEST_F(WorkPanelTest, ALineThatTheTableLacksLeavesTheBubbleClosed) {
    RandomDraw::SetSource([](int, int high) { return high - 1; });  // no greeting
    SetVisitor(Merchant({1}));
    WorkPanel& panel = OpenBackyard();
    constexpr int kNoSuchTalk = 6;
    panel.ShowBusinessManPop(kNoSuchTalk);
    StepSeconds(0.5);
    // The text is checked as well as the scale, because a missing row must neither open the bubble
    // nor put anything in it.
    EXPECT_EQ("", BubbleText());
    EXPECT_FLOAT_EQ(0.0f, BubbleScale());
    EXPECT_TRUE(panel.BMTicks->IsActive()) << "the idle lines go on";
}

TEST_F(WorkPanelTest, AGreetingOnTheFirstShowStartsNoIdleLines) {
    RandomDraw::SetSource([](int low, int) { return low; });  // every per-mille chance won
    SetVisitor(Merchant({1}));
    WorkPanel& panel = OpenBackyard();
    // Nothing is said at the moment of opening: the greeting comes after a delay, and the step
    // that follows is long enough for both the delay and the opening of the bubble.
    EXPECT_FLOAT_EQ(0.0f, BubbleScale());
    StepSeconds(1.8);
    const std::vector<std::string> greetings = Lines(WorkPanel::Greeting, panel.BMFeeling);
    EXPECT_NE(greetings.end(), std::find(greetings.begin(), greetings.end(), BubbleText()));
    EXPECT_FLOAT_EQ(0.7f, BubbleScale());
    EXPECT_FALSE(panel.BMTicks) << "no idle timer follows a first greeting";
}

TEST_F(WorkPanelTest, TheIdleLinesRepeatAndPauseWhileCutting) {
    RandomDraw::SetSource([](int, int high) { return high - 1; });  // no greeting
    SetVisitor(Merchant({1}));
    WorkPanel& panel = OpenBackyard();
    // The counterpart of the greeting case: with the greeting lost, the timer for idle lines is
    // running as soon as the panel is open.
    ASSERT_TRUE(panel.BMTicks);
    const std::vector<std::string> idle = Lines(WorkPanel::Idle, panel.BMFeeling);
    EnterCutting(panel);
    EXPECT_TRUE(panel.BMTicks->IsPaused());
    EXPECT_FALSE(ScenesManager::Existing()->GetBusinessman()->gameObject()->activeSelf())
        << "the merchant cannot be tapped while cutting";
    // Waits longer than one whole interval. A timer that was not paused would have spoken by now,
    // so the empty bubble proves the pause.
    StepSeconds(panel.BMTicksCount + 1.0);
    EXPECT_EQ("", BubbleText()) << "no line while cutting";
    TapOn(panel.backCutBtn->gameObject());
    EXPECT_FALSE(panel.BMTicks->IsPaused());
    EXPECT_TRUE(ScenesManager::Existing()->GetBusinessman()->gameObject()->activeSelf());
    // Leaving lets the paused timer go on, and a full interval and a bit is enough for the line
    // whatever was left when it paused.
    StepSeconds(panel.BMTicksCount + 0.5);
    EXPECT_NE(idle.end(), std::find(idle.begin(), idle.end(), BubbleText()));
    EXPECT_TRUE(panel.BMTicks->IsActive()) << "the next idle line is already counted";
}

TEST_F(WorkPanelTest, AVisitingAnimalIsMadeOnceAndKeptForTheRun) {
    VisitorDetail bear;
    bear.totalDayIndex = 11;
    bear.exsit = 1;
    bear.type = VisitorSystem::kAnimal;
    bear.AnimType = 1;
    SetVisitor(bear);
    WorkPanel& panel = OpenBackyard();
    ASSERT_TRUE(panel.animal);
    // Only the first four letters are compared, so anything that follows them in the object's name
    // does not matter.
    EXPECT_EQ("Bear", panel.animal->gameObject()->name().substr(0, 4));
    EXPECT_EQ(ScenesManager::Existing()->GetAnimal(), panel.animal->transform()->parent());
    EXPECT_FALSE(ScenesManager::Existing()->GetBusinessman()->gameObject()->activeSelf());
    // Kept as a plain pointer because only its identity is compared after the second opening.
    CanClickItem* first = panel.animal.Get();
    HideBackyard();
    OpenBackyard();
    EXPECT_EQ(first, panel.animal.Get()) << "the second visit reuses the animal";
    // The pointer alone would not reveal a second animal made beside the first; the number of
    // children does.
    EXPECT_EQ(1u, ScenesManager::Existing()->GetAnimal()->childCount());
}

TEST_F(WorkPanelTest, TheWayHomeFadesOutAndHidesTheBackyard) {
    OpenBackyard();
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::B2HDoor});
    // The panel is hidden at the end of the fade and not at once, so the steps must cover it.
    StepSeconds(0.7);
    EXPECT_FALSE(UIMgr::GetPanel<WorkPanel>()->gameObject()->activeSelf());
    EXPECT_TRUE(UIMgr::GetPanel<WorkPanel>()) << "hidden, not closed";
}

}  // namespace
}  // namespace backyardtest
