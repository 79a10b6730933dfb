/*
 * Exercises the static event bus: registering, sending, unregistering and changing the handlers
 * while a send is walking them. Listener objects write each call into a journal shared through the
 * fixture, and tests compare it with the expected entries, so both the order and the number of
 * calls are checked. The bus outlives a single test, so the fixture empties it before and after
 * each one. The parameterised walk tests run one scripted change per case and send twice, to see
 * its effect on the current send and on the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/base/LogSink.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"

namespace {

using frameworktest::Lines;

// A listener object whose member handlers have an identity of their own.
struct Listener {
    // Borrowed from the fixture and set by Make. OnEvent dereferences it without a check, so a
    // Listener built by hand needs it before its first event.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // Optional action run inside the handler, which lets a test change the bus in the middle of a
    // send.
    std::function<void()> during;

    void OnEvent(int key, const engine::Payload& param) {
        // The entry is name:id:first argument, such as "A:1003:MainPanel", and a send without
        // arguments leaves the last part empty. It is written before the action runs, so a handler
        // that removes itself or throws is still recorded.
        journal->push_back(name + ":" + std::to_string(key) + ":" + engine::PayloadGetOr<std::string>(param, 0, ""));
        if (during) during();
    }
    ::OnEvent Handler() { return ::OnEvent::Bind(this, &Listener::OnEvent); }
};

// An enum unrelated to GameSystemEvents, used to show that the bus takes other id types and
// reports them by number.
enum class ToolEvents { Ping = 7 };

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { KEventSystem::UnInit(); }
    // This runs before the fixture's members are destroyed, so no handler bound to a Listener is
    // left on the bus when the listeners go away.
    void TearDown() override { KEventSystem::UnInit(); }

    Listener& Make(const std::string& name) {
        // Each listener has its own heap allocation, because handlers are bound to its address and
        // tests hold references to it. Storing listeners by value would break both when the vector
        // grows.
        listeners.push_back(std::make_unique<Listener>());
        Listener& listener = *listeners.back();
        listener.journal = &journal;
        listener.name = name;
        return listener;
    }
    // Registers in order of creation, which is then the order in which a send calls them.
    void RegisterAll(GameSystemEvents id) {
        for (auto& listener : listeners) KEventSystem::RegisterEvent(id, listener->Handler());
    }
    Lines Take() {
        Lines taken;
        // Swapping also empties the journal, so the next Take returns only what happened since
        // this one.
        taken.swap(journal);
        return taken;
    }

    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<std::string> journal;
};

TEST_F(EventBusTest, SameHandlerTwiceForOneIdIsRefusedWithOneWarning) {
    engine::LogCapture log;
    Listener& a = Make("A");
    EXPECT_TRUE(KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler()));
    // Handler() builds a new OnEvent on each call, so the refusal shows that equality rests on the
    // bound object and method and not on the wrapper instance.
    EXPECT_FALSE(KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler()));

    EXPECT_TRUE(KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, {std::string("MainPanel")}));
    EXPECT_EQ(Take(), (Lines{"A:1003:MainPanel"}));
    EXPECT_EQ(log.Count("Already Register Same Event:OnPanelShow"), 1u);
    // Must be an ASSERT, since the checks below index the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Already Register Same Event:OnPanelShow");
}

TEST_F(EventBusTest, WarningNamesIdsOfOtherKinds) {
    engine::LogCapture log;
    Listener& a = Make("A");
    // A plain int and a foreign enum have no name to print, so the warning falls back to the
    // number: 42 here and 7 for Ping.
    KEventSystem::RegisterEvent(42, a.Handler());
    KEventSystem::RegisterEvent(42, a.Handler());
    KEventSystem::RegisterEvent(ToolEvents::Ping, a.Handler());
    KEventSystem::RegisterEvent(ToolEvents::Ping, a.Handler());
    EXPECT_TRUE(log.Contains("Already Register Same Event:42"));
    EXPECT_TRUE(log.Contains("Already Register Same Event:7"));
}

TEST_F(EventBusTest, LambdasAreNeverEqualToEachOther) {
    int calls = 0;
    auto count = [&calls](int, const engine::Payload&) { ++calls; };
    // Both wrappers hold copies of one lambda, yet both are accepted and a single send calls each,
    // giving 2. The duplicate check protects only handlers bound to an object and a method.
    EXPECT_TRUE(KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene, OnEvent(count)));
    EXPECT_TRUE(KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene, OnEvent(count)));
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
    EXPECT_EQ(calls, 2);
}

TEST_F(EventBusTest, OneHandlerOnTwoIdsIsCalledOncePerSend) {
    Listener& a = Make("A");
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler());
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelHide, a.Handler());
    KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, {std::string("X")});
    KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, {std::string("X")});
    EXPECT_EQ(Take(), (Lines{"A:1003:X", "A:1004:X"}));
}

TEST_F(EventBusTest, SendReportsWhetherTheIdEverHadAHandler) {
    Listener& a = Make("A");
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate));

    KEventSystem::RegisterEvent(GameSystemEvents::WoodenUpdate, a.Handler());
    KEventSystem::UnRegisterEvent(GameSystemEvents::WoodenUpdate, a.Handler());
    // The result tells whether the id is known, not whether anybody was called: removing the last
    // handler this way keeps the id's record.
    EXPECT_TRUE(KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate));
    EXPECT_TRUE(Take().empty());

    // Unregistering what is not there changes nothing.
    KEventSystem::UnRegisterEvent(GameSystemEvents::WoodenUpdate, a.Handler());
    // Unregistering from an id never seen before must not create a record for it, or the send
    // below would return true.
    KEventSystem::UnRegisterEvent(GameSystemEvents::GuideStepOver, a.Handler());
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::GuideStepOver));
}

TEST_F(EventBusTest, UnInitForgetsEveryId) {
    Listener& a = Make("A");
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler());
    KEventSystem::RegisterEvent(GameSystemEvents::GameInitOver, a.Handler());
    // Unlike removing handlers one by one, this drops the records of the ids as well, so later
    // sends return false.
    KEventSystem::UnInit();
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::OnPanelShow));
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::GameInitOver));
    EXPECT_TRUE(Take().empty());
    // The same handler may register again afterwards.
    EXPECT_TRUE(KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler()));
}

TEST_F(EventBusTest, DropsAllHandlersOfOneIdByIdAlone) {
    Listener& a = Make("A");
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelShow, a.Handler());
    KEventSystem::RegisterEvent(GameSystemEvents::OnPanelHide, a.Handler());
    // Dropping by id removes the record itself, so the send below returns false, whereas
    // UnRegisterEvent with the last handler leaves it true. The other id keeps its handler.
    KEventSystem::Instance()->UnRegister(static_cast<int>(GameSystemEvents::OnPanelShow));
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::OnPanelShow));
    EXPECT_TRUE(KEventSystem::SendEvent(GameSystemEvents::OnPanelHide));
    EXPECT_EQ(Take(), (Lines{"A:1004:"}));
}

// What handlers do to the bus while one send walks A, B, C in that order.
struct WalkCase {
    const char* name;
    // Called once with the listeners by name, after A, B and C are registered and before the first
    // send. It usually just sets a listener's action, which then fires during the walk.
    std::function<void(EventBusTest&, std::map<std::string, Listener*>&)> arrange;
    Lines expected;
};

class EventBusWalk : public EventBusTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EventBusWalk, KeepsOrderAndNeverCallsARemovedHandler) {
    std::map<std::string, Listener*> byName;
    for (const char* name : {"A", "B", "C"}) byName[name] = &Make(name);
    // D exists but is left unregistered, so it shows up in a journal only when a case adds it.
    Listener& late = Make("D");
    byName["D"] = &late;
    for (const char* name : {"A", "B", "C"}) {
        KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene, byName[name]->Handler());
    }
    GetParam().arrange(*this, byName);

    KEventSystem::SendEvent(GameSystemEvents::ChangeScene, {std::string("first")});
    // The second send shows what the change left behind: a handler might be skipped correctly in
    // the first walk and still be registered.
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene, {std::string("second")});
    EXPECT_EQ(Take(), GetParam().expected);
}

const auto kId = GameSystemEvents::ChangeScene;

// The id of ChangeScene is 2007, hence the middle part of each entry. In EmptiesTheBus, A clears
// everything during its own call, so B and C are not reached and the second send finds no
// handlers.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EventBusWalk,
    ::testing::Values(
        WalkCase{"Plain", [](EventBusTest&, auto&) {},
                 {"A:2007:first", "B:2007:first", "C:2007:first", "A:2007:second", "B:2007:second",
                  "C:2007:second"}},
        WalkCase{"RemovesItself",
                 [](EventBusTest&, auto& l) {
                     // B leaves the list while it is being called. C must still get its turn in
                     // that send, which would fail if the walk stepped over the element that moved
                     // into B's place.
                     Listener* b = l["B"];
                     b->during = [b] { KEventSystem::UnRegisterEvent(kId, b->Handler()); };
                 },
                 {"A:2007:first", "B:2007:first", "C:2007:first", "A:2007:second", "C:2007:second"}},
        WalkCase{"RemovesTheNextOne",
                 [](EventBusTest&, auto& l) {
                     // C is removed before its turn, so it is missing from the first send already.
                     // In the second send B unregisters it again, which does nothing.
                     Listener* c = l["C"];
                     l["B"]->during = [c] { KEventSystem::UnRegisterEvent(kId, c->Handler()); };
                 },
                 {"A:2007:first", "B:2007:first", "A:2007:second", "B:2007:second"}},
        WalkCase{"RemovesAnEarlierOne",
                 [](EventBusTest&, auto& l) {
                     // A has already run when C removes it. The change may not disturb the rest of
                     // the walk and shows only in the second send.
                     Listener* a = l["A"];
                     l["C"]->during = [a] { KEventSystem::UnRegisterEvent(kId, a->Handler()); };
                 },
                 {"A:2007:first", "B:2007:first", "C:2007:first", "B:2007:second", "C:2007:second"}},
        WalkCase{"AddsOneThatRunsInTheSameSend",
                 [](EventBusTest&, auto& l) {
                     // D is appended while A runs and is reached at the end of the same walk. In
                     // the second send A registers D again, which is refused as a duplicate, so D
                     // still appears once per send.
                     Listener* d = l["D"];
                     l["A"]->during = [d] { KEventSystem::RegisterEvent(kId, d->Handler()); };
                 },
                 {"A:2007:first", "B:2007:first", "C:2007:first", "D:2007:first", "A:2007:second",
                  "B:2007:second", "C:2007:second", "D:2007:second"}},
        WalkCase{"RemovesThenAddsTheNextOneBack",
                 [](EventBusTest&, auto& l) {
                     Listener* b = l["B"];
                     Listener* c = l["C"];
                     b->during = [b, c] {
                         b->during = nullptr;
                         KEventSystem::UnRegisterEvent(kId, c->Handler());
                         KEventSystem::RegisterEvent(kId, c->Handler());
                     };
                 },
                 {"A:2007:first", "B:2007:first", "C:2007:first", "A:2007:second", "B:2007:second",
                  "C:2007:second"}},
        WalkCase{"EmptiesTheBus",
                 [](EventBusTest&, auto& l) { l["A"]->during = [] { KEventSystem::UnInit(); }; },
                 {"A:2007:first"}},
        WalkCase{"SendsAgainFromAHandler",
                 [](EventBusTest&, auto& l) {
                     Listener* b = l["B"];
                     b->during = [b] {
                         b->during = nullptr;
                         KEventSystem::SendEvent(kId, {std::string("nested")});
                     };
                 },
                 {"A:2007:first", "B:2007:first", "A:2007:nested", "B:2007:nested", "C:2007:nested",
                  "C:2007:first", "A:2007:second", "B:2007:second", "C:2007:second"}}),
    [](const ::testing::TestParamInfo<WalkCase>& walk) { return std::string(walk.param.name); });

TEST_F(EventBusTest, AThrowingHandlerEndsTheSendAndLeavesTheBusUsable) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Listener& c = Make("C");
    RegisterAll(GameSystemEvents::ChangeScene);
    b.during = [&] {
        // The removal is made just before the throw, so the bus is left with a pending change when
        // the walk is cut off. A has already been called by then.
        KEventSystem::UnRegisterEvent(kId, a.Handler());
        throw std::runtime_error("handler failed");
    };
    // The exception passes through SendEvent to the caller, and C is not called.
    EXPECT_THROW(KEventSystem::SendEvent(kId), std::runtime_error);
    EXPECT_EQ(Take(), (Lines{"A:2007:", "B:2007:"}));

    // Clears the action so that B returns normally in the next send.
    b.during = nullptr;
    (void)c;
    KEventSystem::SendEvent(kId);
    // A stays removed although the walk that removed it never finished, and C, which missed the
    // first send, is called now.
    EXPECT_EQ(Take(), (Lines{"B:2007:", "C:2007:"}));
    // The count confirms that A has left the list and is not merely being skipped.
    EXPECT_EQ(KEventSystem::Instance()->HandlerCount(static_cast<int>(kId)), 2u);
}

TEST(GameSystemEventsTest, IdsAndNamesMatchTheTable) {
    struct Row {
        GameSystemEvents id;
        int value;
        const char* name;
    };
    // Numbers and spellings are both pinned, so inserting an enumerator that shifts later values,
    // or renaming one, fails here. Names must match letter for letter, including
    // "ChackFeedbackRedpoint".
    const Row rows[] = {
        {GameSystemEvents::GameInitOver, 0, "GameInitOver"},
        {GameSystemEvents::CollectWooden, 1000, "CollectWooden"},
        {GameSystemEvents::OnPanelShow, 1003, "OnPanelShow"},
        {GameSystemEvents::OnPanelHide, 1004, "OnPanelHide"},
        {GameSystemEvents::OnPanelClose, 1005, "OnPanelClose"},
        {GameSystemEvents::AdTimesRefresh, 1013, "AdTimesRefresh"},
        {GameSystemEvents::WoodenUpdate, 2000, "WoodenUpdate"},
        {GameSystemEvents::PreChangeScene, 2006, "PreChangeScene"},
        {GameSystemEvents::ChangeScene, 2007, "ChangeScene"},
        {GameSystemEvents::SceneButtonClick, 2009, "SceneButtonClick"},
        {GameSystemEvents::GuideStepOver, 2015, "GuideStepOver"},
        {GameSystemEvents::ChackFeedbackRedpoint, 2023, "ChackFeedbackRedpoint"},
    };
    for (const Row& row : rows) {
        // The row's name is added to the message because the loop would otherwise not show which
        // id failed.
        EXPECT_EQ(static_cast<int>(row.id), row.value) << row.name;
        EXPECT_EQ(ToString(row.id), row.name);
    }
    // 1500 is none of the named ids, so the text is the plain number. The cast is valid because a
    // scoped enum can hold any value of its underlying type.
    EXPECT_EQ(ToString(static_cast<GameSystemEvents>(1500)), "1500");
}

}  // namespace
