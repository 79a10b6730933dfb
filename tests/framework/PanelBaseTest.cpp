/*
 * Checks what a single panel or element does for itself: fading, running its hide and close
 * callbacks, holding event registrations and giving its template back. Panels are opened and
 * hidden through UIMgr, then read through their alpha, the trace of announcements or the resource
 * count. ClosePanel runs the close callback at once, while the announcement and the release of the
 * template are checked after a further frame.
 */
#include <gtest/gtest.h>

#include "PanelTestBase.h"
#include "engine/core/tween/Tweens.h"
#include "framework/panel/UIPanel.h"

namespace frameworktest {
namespace {

class PanelBaseTest : public PanelTest {};

TEST_F(PanelBaseTest, AFadedShowStartsAtAFifthAndAHideGoesTransparent) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(Alpha(panel), UIPanel::kFadeStartAlpha);
    Step(6);  // 0.2 s
    EXPECT_GT(Alpha(panel), 0.2f);
    EXPECT_LT(Alpha(panel), 1.0f);
    // 12 frames, or 0.4 s, are enough to finish the fade; the tests below use the same span to
    // outlast one.
    Step(6);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);

    UIMgr::HidePanel<DialogA>();
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
    Step(12);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    EXPECT_FLOAT_EQ(Alpha(panel), UIPanel::kFadeStartAlpha);
}

TEST_F(PanelBaseTest, AShowWithoutFadeAfterAFadedHideIsFullyVisible) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    Step(12);
    UIMgr::HidePanel<DialogA>();
    // The last argument turns the fade off. The hide left the alpha at 0, so this show has to
    // bring it to 1 itself.
    UIMgr::OpenPanel<DialogA>(UILevel::Level2, nullptr, {}, {}, false);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    EXPECT_FALSE(panel->PlayTween());

    // A fade still running when the panel is shown without one stops at full alpha too.
    UIMgr::HidePanel<DialogA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    Step(2);
    UIMgr::HidePanel<DialogA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2, nullptr, {}, {}, false);
    Step(12);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
}

TEST_F(PanelBaseTest, AHideWhileFadingIsNotUndoneByTheFade) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    Step(2);
    UIMgr::HidePanel<DialogA>();
    // Long enough for the interrupted fade to have ended at 1, had the hide not stopped it.
    Step(12);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
}

TEST_F(PanelBaseTest, FadeTweensDieWithTheirPanel) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    // Other tweens may be running too, so the test looks for a drop of one rather than for zero.
    const std::size_t running = app->tweens().ActiveCount();
    EXPECT_GE(running, 1u);
    KUIManager::UnInit();
    Step(12);
    EXPECT_EQ(app->tweens().ActiveCount(), running - 1);
}

TEST_F(PanelBaseTest, HidesAnnounceAndRunTheHideHookUntilClose) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    int hides = 0;
    panel->OnPanelHide([&] { ++hides; });
    int closes = 0;
    panel->OnClosed([&] { ++closes; });
    engine::LogCapture log;
    UIMgr::HidePanel<DialogA>();
    EXPECT_TRUE(log.Contains("On Hide:DialogA"));
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    UIMgr::HidePanel<DialogA>();
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    // The panel is visible when closed, yet closing is not a hide: the hide count stays at 2 and
    // the trace has Close right after Show.
    UIMgr::ClosePanel<DialogA>();
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(closes, 1);
    Step();
    EXPECT_EQ(TakeTrace(), (Lines{"Show:DialogA", "Hide:DialogA", "Show:DialogA", "Hide:DialogA", "Show:DialogA",
                                  "Close:DialogA"}));
}

TEST_F(PanelBaseTest, DestructionDropsEveryRegistrationAndAnnouncesTheCloseOnce) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    int calls = 0;
    // Two lambdas count as two handlers even with the same body, so one send raises calls by 2.
    panel->RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent([&](int, const engine::Payload&) { ++calls; }));
    panel->RegisterEvent(GameSystemEvents::WoodenUpdate, OnEvent([&](int, const engine::Payload&) { ++calls; }));
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    EXPECT_EQ(calls, 2);
    TakeTrace();

    // No ClosePanel comes first: destroying the object must by itself clear the bus and announce
    // the close.
    engine::DestroyImmediate(panel->gameObject());
    EXPECT_EQ(KEventSystem::Instance()->HandlerCount(static_cast<int>(GameSystemEvents::WoodenUpdate)), 0u);
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TakeTrace(), (Lines{"Close:DialogA"}));
}

TEST_F(PanelBaseTest, NoCloseIsAnnouncedWhileTheGameIsShuttingDown) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    UIMgr::OpenPanel<PanelA>();
    TakeTrace();
    // Must be set before UnInit, which is what destroys the panels; with it answering true they go
    // without a Close.
    FrameworkHooks::SetIsDestroy([] { return true; });
    KUIManager::UnInit();
    EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(PanelBaseTest, ARefusedDuplicateIsStillRecordedAndRemovedOnce) {
    auto* panel = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    struct Target {
        int calls = 0;
        void On(int, const engine::Payload&) { ++calls; }
    } target;
    const OnEvent handler = OnEvent::Bind(&target, &Target::On);
    engine::LogCapture log;
    panel->RegisterEvent(GameSystemEvents::ChangeScene, handler);
    panel->RegisterEvent(GameSystemEvents::ChangeScene, handler);
    EXPECT_TRUE(log.Contains("Already Register Same Event:ChangeScene"));
    // The bus refuses the second registration but the panel records both. One removal then takes
    // one record and the bus's only handler, so the send reaches nobody although a record is left.
    EXPECT_EQ(panel->RegistrationCount(), 2u);
    panel->UnRegisterEvent(GameSystemEvents::ChangeScene, handler);
    EXPECT_EQ(panel->RegistrationCount(), 1u);
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
    EXPECT_EQ(target.calls, 0);
}

TEST_F(PanelBaseTest, TheSameOrderIndexDoesNotMoveThePanel) {
    auto* first = UIMgr::OpenPanel<TopX>(UILevel::AlwayTop);
    UIMgr::OpenPanel<TopY>(UILevel::AlwayTop);
    const int index = first->LayerSortIndex();
    // An equal layer index leaves the panel where it was, even though sibling position 1 is asked
    // for; the changed index below, 5 higher, moves it from 0 to 1.
    first->SetSiblingIndexAndNewLayerIndex(1, index);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    first->SetSiblingIndexAndNewLayerIndex(1, index + 5);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(first->LayerSortIndex(), index + 5);
}

TEST_F(PanelBaseTest, ClosingGivesTheTemplateBack) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    ResMgr* resources = ResMgr::Instance();
    EXPECT_EQ(resources->ResCount(), 1u);
    UIMgr::ClosePanel<DialogA>();
    Step();
    EXPECT_EQ(resources->ResCount(), 0u);
}

TEST_F(PanelBaseTest, APanelDestroyedWithoutClosingGivesTheTemplateBack) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    UIMgr::OpenPanel<PanelA>();
    ResMgr* resources = ResMgr::Instance();
    // One for each template. UnInit destroys the panels without closing them, and a frame later
    // both templates must be back.
    EXPECT_EQ(resources->ResCount(), 2u);
    KUIManager::UnInit();
    Step();
    EXPECT_EQ(resources->ResCount(), 0u);
}

TEST_F(PanelBaseTest, ElementsAnnounceThemselvesByObjectName) {
    // The object is not named after its component, which shows that the trace takes the object's
    // name.
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Step3");
    auto* element = object->AddComponent<TestElement>();
    element->Show(nullptr, false);
    element->Hide();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(element->GetUIMarkType(), 1);
    engine::DestroyImmediate(object);
    EXPECT_EQ(TakeTrace(), (Lines{"Show:Step3", "Hide:Step3", "Close:Step3"}));
}

TEST_F(PanelBaseTest, PackageMessagesReachOnlyAnActiveObject) {
    struct Listener : UIElement {
        std::vector<int> heard;
        std::string ComponentName() const override { return "Listener"; }
        void ProcessMsg(int eventId, const engine::Payload&) override { heard.push_back(eventId); }
    };
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Listener");
    auto* listener = object->AddComponent<Listener>();
    listener->RegisterEvents(std::vector<int>{7, 8});
    listener->SendMsg(7);
    object->SetActive(false);
    // Dropped, not kept for later: heard ends as {7, 8}, with the 8 coming from the send after the
    // active-only rule is lifted.
    listener->SendMsg(8);
    listener->SetReceiveMsgOnlyObjActive(false);
    listener->SendMsg(8);
    EXPECT_EQ(listener->heard, (std::vector<int>{7, 8}));
}

}  // namespace
}  // namespace frameworktest
