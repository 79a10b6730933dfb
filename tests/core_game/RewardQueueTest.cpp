// The reward pop-ups of newly unlocked scents follow each other.
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/game/NewRewardPanelData.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/core/data/Resources.h"
#include "framework/events/KEventSystem.h"
#include "framework/manager/UIMgr.h"

namespace gametest {
namespace {

// Stands in for the screens' reward pop-up and notes what it is shown with.
class RewardProbePanel : public UIPanel {
public:
    // Ids in the order shown, with -1 for a panel opened without a reward item. Static because the
    // panels are created from the template, out of the test's hands; SetUp clears it between
    // tests.
    static inline std::vector<int> shown;

protected:
    void OnShow(const UIDataPtr& data) override {
        UIPanel::OnShow(data);
        const auto reward = DataAs<NewRewardPanelData>(data);
        shown.push_back(reward && reward->newItem ? reward->newItem->id : -1);
    }
};

class RewardQueueTest : public GameTest {
protected:
    void SetUp() override {
        // The base comes first, since it creates the app_ whose resources are used below.
        GameTest::SetUp();
        RewardProbePanel::shown.clear();
        // The probe takes the name under which the game opens its reward panel, so no change to
        // the game's code is needed.
        engine::ComponentRegistry::Register<RewardProbePanel>("NewRewardPanel");
        app_->resources().AddTemplate("UI/NewRewardPanel", R"({"name": "NewRewardPanel", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "NewRewardPanel"}]})");
    }

    static WoodCarving Scent(int id) {
        WoodCarving row;
        row.id = id;
        row.type = 2;
        return row;
    }
    // Sends the hide event without a panel being open, which is enough to set the queue going.
    static void RewardGone() {
        KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, engine::Payload{std::string("NewRewardPanel")});
    }
};

TEST_F(RewardQueueTest, EachClosingBringsTheNextScentATenthOfASecondLater) {
    GameManager& game = StartUp();
    game.UnLockPerfume = {Scent(201), Scent(202)};

    RewardGone();
    // Two frames fall short of the delay; the three after them carry it past 0.1 s.
    Step(2);
    EXPECT_TRUE(RewardProbePanel::shown.empty()) << "not before 0.1 s";
    Step(3);
    EXPECT_EQ(std::vector<int>{201}, RewardProbePanel::shown);

    // From here a real panel is hidden, so the event comes from the UI manager instead of the
    // test.
    UIMgr::HidePanel("NewRewardPanel");
    Step(5);
    EXPECT_EQ((std::vector<int>{201, 202}), RewardProbePanel::shown);
    EXPECT_TRUE(game.UnLockPerfume.empty());

    UIMgr::HidePanel("NewRewardPanel");
    Step(5);
    // One more closing after the queue has run dry: the list must stay at two entries.
    RewardGone();
    Step(5);
    EXPECT_EQ(2u, RewardProbePanel::shown.size()) << "an empty queue opens nothing";
}

TEST_F(RewardQueueTest, OtherPanelsAndEmptyPayloadsBringNothing) {
    GameManager& game = StartUp();
    game.UnLockPerfume = {Scent(201)};
    // Three events that must not count: another panel's name, no payload, and a payload that is a
    // number instead of a string.
    KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, engine::Payload{std::string("MainPanel")});
    KEventSystem::SendEvent(GameSystemEvents::OnPanelClose);
    KEventSystem::SendEvent(GameSystemEvents::OnPanelClose, engine::Payload{42});
    // Twice the five frames in which a scent appears in the other tests, so a late pop-up would be
    // caught.
    Step(10);
    EXPECT_TRUE(RewardProbePanel::shown.empty());
    EXPECT_EQ(1u, game.UnLockPerfume.size());
}

TEST_F(RewardQueueTest, AHideAndACloseTogetherLoseNoScent) {
    GameManager& game = StartUp();
    game.UnLockPerfume = {Scent(201), Scent(202)};
    // Both events arrive before the delay has run out. If each took a scent, 202 would leave the
    // queue without its own closing.
    RewardGone();
    KEventSystem::SendEvent(GameSystemEvents::OnPanelClose, engine::Payload{std::string("NewRewardPanel")});
    Step(5);
    EXPECT_EQ(std::vector<int>{201}, RewardProbePanel::shown);
    EXPECT_EQ(1u, game.UnLockPerfume.size()) << "the second scent waits for the next closing";
}

}  // namespace
}  // namespace gametest
