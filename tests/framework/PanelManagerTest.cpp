/*
 * Exercises the panel manager as a whole: making the canvas root, opening, hiding and closing
 * panels, the stack that keeps one Level1 screen visible, and a teardown asked for while a call is
 * running. Many checks compare an ordered trace of announcements or a journal of the panels' own
 * steps, and three tables run one test body over stack scripts, broken templates and restart
 * points. Manager and stack are singletons that Instance() makes on demand and Existing() only
 * looks up, so checks for a teardown ask Existing(). A restart asked for inside a frame waits for
 * that frame's safe point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "PanelTestBase.h"
#include "engine/ui/UiRuntime.h"

namespace frameworktest {
namespace {

class PanelManagerTest : public PanelTest {};

TEST_F(PanelManagerTest, TheCanvasRootIsMadeOnceAndKeptAcrossSceneLoads) {
    engine::LogCapture log;
    KUIManager* first = KUIManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "UIRoot");
    EXPECT_EQ(first->gameObject()->scene(), &app->sceneManager().persistentScene());
    EXPECT_NE(first->RootCanvas(), nullptr);
    EXPECT_NE(first->UICamera(), nullptr);
    // The stack's log line without the manager's own shows that the root came from its template;
    // "KUIManager Init" is logged when the accessor has to make the manager itself, as in the next
    // test.
    EXPECT_TRUE(log.Contains("KUIPanelStack init"));
    EXPECT_FALSE(log.Contains("KUIManager Init"));
    EXPECT_EQ(KUIManager::Instance(), first);
    EXPECT_EQ(KUIPanelStack::Instance()->ControlLevel(), std::vector<int>{0});
}

TEST_F(PanelManagerTest, WithoutATemplateTheManagerIsMadeByItsAccessor) {
    // Has to come before the first Instance(), which keeps whatever it made. With no template
    // there is no canvas, but the layer roots are still built.
    app->resources().SetRoot(AssetRoot() / "no-such-folder");
    engine::LogCapture log;
    KUIManager* made = KUIManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.Contains("KUIManager Init"));
    EXPECT_EQ(made->RootCanvas(), nullptr);
    ASSERT_NE(made->LayerLogic(), nullptr);
    EXPECT_NE(made->LayerLogic()->LayerRoot(UILevel::Level1), nullptr);
}

TEST_F(PanelManagerTest, OpeningAVisiblePanelChangesNothing) {
    auto* panel = UIMgr::OpenPanel<PanelA>(UILevel::Level1, Tag("first"));
    Step();
    // The panel is still visible, so the new data is dropped: neither Init nor OnShow runs again
    // and "first" stays.
    EXPECT_EQ(UIMgr::OpenPanel<PanelA>(UILevel::Level1, Tag("second")), panel);
    EXPECT_EQ(panel->inits, 1);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_EQ(panel->lastData, "first");
    EXPECT_EQ(TakeJournal(), (Lines{"PanelA.Init:first", "PanelA.OnShow:first"}));
}

TEST_F(PanelManagerTest, AHiddenDialogComesBackWithNewDataWithoutANewInit) {
    auto* dialog = UIMgr::OpenPanel<DialogA>(UILevel::Level2, Tag("one"));
    EXPECT_EQ(ParentName(dialog), "Level2");
    UIMgr::HidePanel<DialogA>();
    EXPECT_EQ(ParentName(dialog), "HideLayer");
    // Hiding parks the panel under HideLayer with this index but leaves it registered, so GetPanel
    // still finds it and the next open reuses the same object.
    EXPECT_EQ(dialog->LayerSortIndex(), -10);
    EXPECT_EQ(UIMgr::GetPanel<DialogA>(), dialog);

    EXPECT_EQ(UIMgr::OpenPanel<DialogA>(UILevel::Level2, Tag("two")), dialog);
    EXPECT_EQ(ParentName(dialog), "Level2");
    EXPECT_EQ(dialog->inits, 1);
    EXPECT_EQ(dialog->lastData, "two");
    EXPECT_EQ(TakeTrace(), (Lines{"Show:DialogA", "Hide:DialogA", "Show:DialogA"}));

    UIMgr::ClosePanel<DialogA>();
    EXPECT_EQ(UIMgr::GetPanel<DialogA>(), nullptr);
}

// Level1 stack scripts: each step is an operation, the trace is every announcement.
struct StackCase {
    const char* name;
    std::vector<std::function<void()>> steps;
    Lines trace;
    // Names of the active Level1 panels after the last step; their number is also the level count
    // expected.
    Lines visible;
};

const auto OpenA = [] { UIMgr::OpenPanel<PanelA>(); };
const auto OpenB = [] { UIMgr::OpenPanel<PanelB>(); };
const auto OpenC = [] { UIMgr::OpenPanel<PanelC>(); };
const auto HideA = [] { UIMgr::HidePanel<PanelA>(); };
const auto HideB = [] { UIMgr::HidePanel<PanelB>(); };
const auto CloseA = [] { UIMgr::ClosePanel<PanelA>(); };
const auto CloseB = [] { UIMgr::ClosePanel<PanelB>(); };

class Level1Stack : public PanelManagerTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(Level1Stack, FollowsTheScript) {
    for (const auto& step : GetParam().steps) {
        step();
        // A close is announced with a delay, so a frame after each operation keeps its Close ahead
        // of the next operation's lines.
        Step();
    }
    EXPECT_EQ(TakeTrace(), GetParam().trace);
    Lines visible;
    for (UIPanel* panel : layers()->Panels(AutoLayerTag::Lv1)) {
        if (panel->gameObject()->activeSelf()) visible.push_back(panel->name());
    }
    EXPECT_EQ(visible, GetParam().visible);
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level1), static_cast<int>(GetParam().visible.size()));
}

// A show is announced before the hide of the screen it covers. In ReopenKeepsTheStackOrder,
// opening B hides A, opening A again shows it and hides B, and hiding A brings B back, so B is
// left visible. In HidingAScreenTheStackHidAlreadyDoesNothing, HideA finds A covered and announces
// nothing; A keeps its place, so closing B shows it again. Leaving differs by kind: HideB
// announces its hide first and the show of the screen below second, while a Close comes after that
// show.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Level1Stack,
    ::testing::Values(
        StackCase{"OpenTwoThenCloseBoth",
                  {OpenA, OpenB, CloseB, CloseA},
                  {"Show:PanelA", "Show:PanelB", "Hide:PanelA", "Show:PanelA", "Close:PanelB", "Close:PanelA"},
                  {}},
        StackCase{"ReopenKeepsTheStackOrder",
                  {OpenA, OpenB, OpenA, HideA},
                  {"Show:PanelA", "Show:PanelB", "Hide:PanelA", "Show:PanelA", "Hide:PanelB", "Hide:PanelA",
                   "Show:PanelB"},
                  {"PanelB"}},
        StackCase{"AfterAReopenTheVisibleOneIsHidden",
                  {OpenA, OpenB, OpenA, OpenC},
                  {"Show:PanelA", "Show:PanelB", "Hide:PanelA", "Show:PanelA", "Hide:PanelB", "Show:PanelC",
                   "Hide:PanelA"},
                  {"PanelC"}},
        StackCase{"HidingAScreenTheStackHidAlreadyDoesNothing",
                  {OpenA, OpenB, HideA, CloseB},
                  {"Show:PanelA", "Show:PanelB", "Hide:PanelA", "Show:PanelA", "Close:PanelB"},
                  {"PanelA"}},
        StackCase{"ClosingTheOnlyScreenShowsNothing",
                  {OpenA, CloseA},
                  {"Show:PanelA", "Close:PanelA"},
                  {}},
        StackCase{"HidingTheTopShowsTheOneBelowAgain",
                  {OpenA, OpenB, HideB, OpenB},
                  {"Show:PanelA", "Show:PanelB", "Hide:PanelA", "Hide:PanelB", "Show:PanelA", "Show:PanelB",
                   "Hide:PanelA"},
                  {"PanelB"}}),
    [](const ::testing::TestParamInfo<StackCase>& stackCase) { return std::string(stackCase.param.name); });

TEST_F(PanelManagerTest, AScreenShownAgainByTheStackGetsNoData) {
    auto* a = UIMgr::OpenPanel<PanelA>(UILevel::Level1, Tag("a"));
    UIMgr::OpenPanel<PanelB>(UILevel::Level1, Tag("b"));
    UIMgr::ClosePanel<PanelB>();
    // The stack's own show passes no data, so "a" is not seen again; otherwise it is a full show,
    // with a second OnShow and a new fade.
    EXPECT_EQ(a->lastData, "null");
    EXPECT_EQ(a->shows, 2);
    EXPECT_FLOAT_EQ(Alpha(a), UIPanel::kFadeStartAlpha);
}

TEST_F(PanelManagerTest, OnlyLevel1IsControlled) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    UIMgr::OpenPanel<DialogB>(UILevel::Level2);
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level2), 2);
    UIMgr::ClosePanel<DialogB>();
    Step();
    // DialogA stays up under DialogB and is not shown again when B closes, as a Level1 screen
    // would be. The stack still counts the level without controlling it.
    EXPECT_EQ(TakeTrace(), (Lines{"Show:DialogA", "Show:DialogB", "Close:DialogB"}));
    EXPECT_EQ(stack()->LevelCount(static_cast<int>(UILevel::Level2)), 1);
}

TEST_F(PanelManagerTest, GetLevelCountCountsOnlyActiveChildrenOfTheRoot) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    auto* b = UIMgr::OpenPanel<DialogB>(UILevel::Level2);
    // Switched off directly, the panel is skipped as inactive; the dialog hidden below is gone
    // from the level because hiding moves it to HideLayer. From two open dialogs the count goes to
    // 1 and then 0.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level2), 1);
    UIMgr::HidePanel<DialogA>();
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level2), 0);
}

struct BrokenCase {
    const char* name;
    std::function<UIPanel*()> open;
    std::vector<std::string> lines;
};

class BrokenTemplate : public PanelManagerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplate, IsLoggedAndOpensNothing) {
    KUIManager* ui = manager();
    // An object left over from a failed open would show up as one more root in the active scene.
    const std::size_t childrenBefore = app->sceneManager().GetActiveScene()->GetRootGameObjects().size();
    engine::LogCapture log;
    EXPECT_EQ(GetParam().open(), nullptr);
    for (const auto& line : GetParam().lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(app->sceneManager().GetActiveScene()->GetRootGameObjects().size(), childrenBefore);
    EXPECT_EQ(ui->GetLevelCount(UILevel::Level1), 0);
    EXPECT_TRUE(TakeTrace().empty());
    // Trying again fails the same way rather than finding half a panel.
    EXPECT_EQ(GetParam().open(), nullptr);
    Step();
    // Two failed opens and a frame later no template may still be held, not even one that loaded
    // but had no panel component.
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplate,
    ::testing::Values(
        BrokenCase{"MissingTemplate", [] { return static_cast<UIPanel*>(UIMgr::OpenPanel<PanelD>()); },
                   {"Resources/UI/PanelD", "Failed to Load Asset From Resources:UI/PanelD",
                    "Failed to Load Res:Resources/UI/PanelD"}},
        BrokenCase{"NoPanelComponent",
                   [] { return UIMgr::OpenPanel("NoPanel"); },
                   {"Panel template without a panel component: Resources/UI/NoPanel"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& brokenCase) { return std::string(brokenCase.param.name); });

TEST_F(PanelManagerTest, ATemplatePathThatIsARegistryKeyUsesThatPanel) {
    auto* a = UIMgr::OpenPanel<PanelA>();
    engine::LogCapture log;
    // The template path equals the key of an open panel, so that very panel comes back although
    // another key and level were asked for.
    UIPanel* other = UIMgr::OpenPanel("Other", UILevel::Level2, nullptr, {}, "PanelA");
    EXPECT_TRUE(log.Contains("PanelA: already exist"));
    EXPECT_EQ(other, a);
}

TEST_F(PanelManagerTest, AnInactiveTemplateIsInitialisedBeforeItWakes) {
    // The registry key is "Hidden" while the object takes its template's name, so GetPanel uses
    // the first and the journal the second.
    auto* panel = UIMgr::OpenPanel("Hidden", UILevel::Level2, Tag("x"), {}, "Resources/UI/HiddenPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "HiddenPanel");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(TakeJournal(), (Lines{"HiddenPanel.Init:x", "HiddenPanel.OnShow:x"}));
    EXPECT_EQ(UIMgr::GetPanel("Hidden"), panel);
}

TEST_F(PanelManagerTest, APanelDestroyedBehindTheManagersBackIsForgotten) {
    auto* a = UIMgr::OpenPanel<PanelA>();
    // ClosePanel is bypassed, so the registry, the layer's list and the stack each have to drop
    // the panel on their own account. A stale entry would get in the way of the fresh open below.
    engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(UIMgr::GetPanel<PanelA>(), nullptr);
    EXPECT_TRUE(layers()->Panels(AutoLayerTag::Lv1).empty());
    EXPECT_EQ(stack()->LevelCount(0), 0);
    auto* again = UIMgr::OpenPanel<PanelA>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(PanelManagerTest, UnInitEmptiesEverythingAndTheNextAccessBuildsANewRoot) {
    UIMgr::OpenPanel<PanelA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    FrameworkHooks::SetIsDestroy([] { return true; });
    KUIManager* old = KUIManager::Instance();
    const engine::Ref<KUIManager> oldRef(old);
    KUIManager::UnInit();
    // UnInit destroys at once, with no frame in between, so the reference is already empty.
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(KUIManager::Existing(), nullptr);
    EXPECT_EQ(KUIPanelStack::Existing(), nullptr);
    FrameworkHooks::Reset();
    TakeTrace();

    EXPECT_EQ(UIMgr::GetPanel<PanelA>(), nullptr);
    auto* fresh = UIMgr::OpenPanel<PanelA>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_EQ(TakeTrace(), (Lines{"Show:PanelA"}));
}

// A listener, callback or panel that asks for a restart in the middle of a
// manager call, inside a frame, the way the game does: the call finishes on a
// whole game, and the teardown comes at the frame's safe point.
struct RestartCase {
    const char* name;
    // Runs before the frame, to set up the trigger; act then runs inside the frame and must set it
    // off.
    std::function<void()> arrange;
    std::function<void()> act;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name; otherwise
// it would dump the struct's bytes.
void PrintTo(const RestartCase& restart, std::ostream* out) { *out << restart.name; }

class RestartInTheMiddle : public PanelManagerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartInTheMiddle, TearsDownAtTheSafePointAndLeavesNothingBehindToTouch) {
    UIMgr::OpenPanel<PanelA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    GetParam().arrange();
    const engine::Ref<KUIManager> oldRoot(KUIManager::Existing());
    RunInFrame([&] {
        GetParam().act();
        EXPECT_TRUE(RestartRequest::IsPending());
        EXPECT_TRUE(oldRoot) << "the canvas root went before the call was over";
    });
    EXPECT_FALSE(RestartRequest::IsPending());
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(KUIManager::Existing(), nullptr);
    FrameworkHooks::Reset();
    // Clears the trigger a case may have left, so the last open runs on an ordinary game and
    // builds a new root.
    PanelHook() = nullptr;
    EXPECT_NE(UIMgr::OpenPanel<PanelB>(), nullptr);
    Step();
}

// Asks once, on the first announcement of that kind.
const auto RestartOn = [](GameSystemEvents id) {
    // The registration is put off until the case's arrange step, since the table of cases is built
    // before the tests run.
    return [id] {
        KEventSystem::RegisterEvent(id, OnEvent([](int, const engine::Payload&) { AskRestart(); }));
    };
};
// Asks from inside a panel's own step (Init, OnShow).
const auto RestartAt = [](std::string panel, std::string step) {
    return [panel, step] {
        // The panel and step are copied in because the hook outlives this call. It asks only when
        // both match, so other panels and earlier steps do not set it off.
        PanelHook() = [panel, step](const std::string& now, RecordingPanel& called) {
            if (now == step && called.name() == panel) AskRestart();
        };
    };
};

INSTANTIATE_TEST_SUITE_P(
    Calls, RestartInTheMiddle,
    ::testing::Values(
        RestartCase{"OnHide", RestartOn(GameSystemEvents::OnPanelHide), [] { UIMgr::HidePanel<DialogA>(); }},
        RestartCase{"OnShow", RestartOn(GameSystemEvents::OnPanelShow), [] { UIMgr::OpenPanel<PanelC>(); }},
        RestartCase{"OnStackHide", RestartOn(GameSystemEvents::OnPanelHide), [] { UIMgr::OpenPanel<PanelC>(); }},
        RestartCase{"OnStackShow",
                    [] {
                        UIMgr::OpenPanel<PanelB>();
                        // Registered after PanelB is open, or PanelB's own show would set it off
                        // before the frame.
                        RestartOn(GameSystemEvents::OnPanelShow)();
                    },
                    [] { UIMgr::ClosePanel<PanelB>(); }},
        RestartCase{"OnSortHide",
                    [] {
                        // This index marks the panel for hiding, which the re-sort in act then
                        // carries out and announces.
                        UIMgr::OpenPanel<TopX>(UILevel::AlwayTop)->SetLayerSortIndex(KLayerLogic::HIDE_INDEX);
                        RestartOn(GameSystemEvents::OnPanelHide)();
                    },
                    [] { KUIManager::Instance()->ReSortUILayer(); }},
        RestartCase{"OnClosedCallback",
                    [] { UIMgr::GetPanel<DialogA>()->OnClosed([] { AskRestart(); }); },
                    [] { UIMgr::ClosePanel<DialogA>(); }},
        RestartCase{"InPanelInitUI", RestartAt("PanelC", "Init"), [] { UIMgr::OpenPanel<PanelC>(); }},
        RestartCase{"InPanelOnShow", RestartAt("PanelC", "OnShow"), [] { UIMgr::OpenPanel<PanelC>(); }},
        RestartCase{"InAPanelShownAgainByTheStack",
                    [] {
                        UIMgr::OpenPanel<PanelB>();
                        // PanelA's first OnShow is past by now; closing PanelB makes the stack
                        // show it again, and that OnShow asks.
                        RestartAt("PanelA", "OnShow")();
                    },
                    [] { UIMgr::ClosePanel<PanelB>(); }}),
    [](const ::testing::TestParamInfo<RestartCase>& restart) { return std::string(restart.param.name); });

// The panel a restart is asked for in is initialised and shown to the end:
// its events are registered on the live bus before the teardown drops them.
TEST_F(PanelManagerTest, APanelThatAsksForARestartInItsInitStillFinishesItsInit) {
    Lines steps;
    PanelHook() = [&steps](const std::string& step, RecordingPanel& panel) {
        steps.push_back(step);
        if (step == "Init") AskRestart();
        if (step == "RegisterUIEvent") {
            panel.Listen(GameSystemEvents::WoodenUpdate, OnEvent([](int, const engine::Payload&) {}));
            // The restart was asked for in Init, yet the registration is still accepted here.
            EXPECT_EQ(panel.RegistrationCount(), 1u);
        }
    };
    RunInFrame([] { EXPECT_NE(UIMgr::OpenPanel<PanelC>(), nullptr); });
    EXPECT_EQ(steps, (Lines{"Init", "RegisterUIEvent", "OnShow"}));
    EXPECT_EQ(KUIManager::Existing(), nullptr);
    EXPECT_FALSE(KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate));
}

// A bus handler that asks for a restart: the send runs to its end, every
// later handler included, and the teardown comes after.
TEST_F(PanelManagerTest, ABusHandlerThatAsksForARestartLetsTheSendFinish) {
    auto* a = UIMgr::OpenPanel<PanelA>();
    auto* dialog = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    Lines heard;
    a->Listen(GameSystemEvents::WoodenUpdate, OnEvent([&heard](int, const engine::Payload&) {
                  heard.push_back("PanelA");
                  AskRestart();
              }));
    dialog->Listen(GameSystemEvents::WoodenUpdate, OnEvent([&heard](int, const engine::Payload&) {
                       heard.push_back("DialogA");
                       // Hides its own panel in the middle of the send, after the restart was
                       // asked for; the dialog must still exist when the send returns.
                       UIMgr::HidePanel<DialogA>();
                   }));
    const engine::Ref<DialogA> alive(dialog);
    RunInFrame([&] {
        EXPECT_TRUE(KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate));
        EXPECT_TRUE(alive);
    });
    EXPECT_EQ(heard, (Lines{"PanelA", "DialogA"}));
    EXPECT_FALSE(alive);
    EXPECT_EQ(KUIManager::Existing(), nullptr);
}

TEST_F(PanelManagerTest, ASecondRestartAskedBeforeTheFirstRanJoinsIt) {
    int teardowns = 0;
    RunInFrame([&] {
        EXPECT_TRUE(RestartRequest::Ask([&] { ++teardowns; }));
        // Refused while the first is pending, and its callback is dropped: teardowns ends at 1,
        // not 11.
        EXPECT_FALSE(RestartRequest::Ask([&] { teardowns += 10; }));
    });
    EXPECT_EQ(teardowns, 1);
    EXPECT_TRUE(RestartRequest::Ask([&] { ++teardowns; }));
    Step();
    EXPECT_EQ(teardowns, 2);
    // An application that goes with a restart still waiting takes the request with it.
    EXPECT_TRUE(RestartRequest::Ask([&] { teardowns += 100; }));
    // The waiting callback goes unrun: teardowns stays at 2 instead of reaching 102.
    app.reset();
    EXPECT_FALSE(RestartRequest::IsPending());
    EXPECT_EQ(teardowns, 2);
}

// The canvas root follows its UI camera every frame; standing still, it is
// neither laid out nor drawn again, and a panel opened after a while shows.
TEST_F(PanelManagerTest, AnIdleScreenIsNotDrawnAgainAndAPanelOpenedLaterShows) {
    UIMgr::OpenPanel<PanelA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    // Longer than the 12 frames a fade needs, so the fades are over when the version is noted.
    Step(20);
    engine::UiRuntime& ui = engine::UiRuntime::For(*app);
    ui.BuildDrawList();
    const std::uint64_t version = ui.drawListVersion();
    for (int i = 0; i < 10; ++i) {
        Step();
        ui.BuildDrawList();
    }
    EXPECT_EQ(ui.drawListVersion(), version);
    // Where the first picture of a panel stands in drawing order; -1 when it is not drawn.
    const auto drawnAt = [&ui](const std::string& panel) {
        const engine::DrawList& drawn = ui.BuildDrawList();
        for (std::size_t i = 0; i < drawn.items.size(); ++i) {
            const engine::GameObject* object = drawn.items[i].object.Get();
            if (object && object->parent() && object->parent()->name() == panel) return static_cast<int>(i);
        }
        return -1;
    };
    // Must hold for the last comparison to mean anything: with DialogA at -1, any drawn DialogB
    // would pass.
    ASSERT_GE(drawnAt("DialogA"), 0);
    EXPECT_EQ(drawnAt("DialogB"), -1);

    UIMgr::OpenPanel<DialogB>(UILevel::Level2);
    Step();
    // A higher index is drawn later, so the new dialog lies over the older one.
    EXPECT_GT(drawnAt("DialogB"), drawnAt("DialogA"));
    EXPECT_NE(ui.drawListVersion(), version);
}

TEST_F(PanelManagerTest, CloseAllDestroysEveryPanel) {
    UIMgr::OpenPanel<PanelA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    manager()->CloseAllUI();
    Step();
    EXPECT_EQ(UIMgr::GetPanel<PanelA>(), nullptr);
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level2), 0);
    EXPECT_EQ(stack()->LevelCount(0), 0);
}

TEST_F(PanelManagerTest, PanelsCloseAndHideThemselvesByName) {
    auto* a = UIMgr::OpenPanel<PanelA>();
    auto* dialog = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    dialog->HideSelf();
    // HideSelf and CloseSelf both take effect at once, with no frame in between.
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    a->CloseSelf();
    EXPECT_EQ(UIMgr::GetPanel<PanelA>(), nullptr);
    EXPECT_EQ(manager()->ShortNameOf<PanelA>(), "PanelA");
}

}  // namespace
}  // namespace frameworktest
