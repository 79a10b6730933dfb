/*
 * Opens, hides and closes panels and checks which layer root each one hangs under, which list
 * holds it and which sort index it gets. Those three have to agree: a hidden panel moves to the
 * hide root and list, and a panel shown again goes to the end of its level's list. Two
 * parameterised suites go through the levels, one for placement and one for counting. Tests that
 * depend on the order among top panels step a frame first, because the resort runs there.
 */
#include <gtest/gtest.h>

#include "PanelTestBase.h"
#include "framework/layer/CanvasAdapt.h"

namespace frameworktest {
namespace {

class LayerLogicTest : public PanelTest {};

TEST_F(LayerLogicTest, EightRootsInDrawingOrderInsetByTheStatusBar) {
    int asked = 0;
    FrameworkHooks::SetStateBarHeight([&] {
        ++asked;
        return 40;
    });
    engine::Transform* canvas = manager()->RootCanvas()->transform();
    struct Row {
        const char* name;
        bool inset;
    };
    const Row rows[] = {{"HideLayer", false}, {"BottomLayer", false}, {"Level1", true}, {"Level2", true},
                        {"TopMenu", true},    {"Level3", true},       {"Guide", true},  {"TopLayer", true}};
    ASSERT_EQ(canvas->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        auto* root = dynamic_cast<engine::RectTransform*>(canvas->GetChild(i));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), rows[i].name);
        EXPECT_EQ(root->anchorMin(), engine::Vector2(0, 0)) << rows[i].name;
        EXPECT_EQ(root->anchorMax(), engine::Vector2(1, 1)) << rows[i].name;
        const float inset = rows[i].inset ? 40.0f : 0.0f;
        // The anchors stretch the root over the canvas, and the offsets then cut the same height
        // from both ends: with 40, the top edge moves down by 40 and the bottom edge up by 40, so
        // the root is 80 shorter.
        EXPECT_EQ(root->offsetMax(), engine::Vector2(0, -inset)) << rows[i].name;
        EXPECT_EQ(root->offsetMin(), engine::Vector2(0, inset)) << rows[i].name;
        // Just the first root, HideLayer, is inactive, so a panel moved under it goes inactive in
        // the hierarchy without its own flag being changed.
        EXPECT_EQ(root->gameObject()->activeSelf(), i != 0) << rows[i].name;
        EXPECT_EQ(root->gameObject()->layer(), 5) << rows[i].name;
    }
    // Six roots are inset, yet the hook is asked once: the height is kept and shared. The base
    // fixture sets the kept value back to -1 so that it does not leak into the next test.
    EXPECT_EQ(asked, 1);
    EXPECT_FLOAT_EQ(CanvasAdapt::GetStateBarHeight(), 40.0f);
}

// A level's name as the tables of cases below are named.
std::string LevelName(UILevel level) {
    // The result becomes part of a test name, so each level needs a distinct text of letters and
    // digits. The return after the switch covers a value that matches no enumerator.
    switch (level) {
        case UILevel::AlwayBottom: return "AlwayBottom";
        case UILevel::Bg: return "Bg";
        case UILevel::AnimationUnderPage: return "AnimationUnderPage";
        case UILevel::Level1: return "Level1";
        case UILevel::TopMenu: return "TopMenu";
        case UILevel::Level2: return "Level2";
        case UILevel::Level3: return "Level3";
        case UILevel::Guide: return "Guide";
        case UILevel::Toast: return "Toast";
        case UILevel::Forward: return "Forward";
        case UILevel::AlwayTop: return "AlwayTop";
    }
    return "Level" + std::to_string(static_cast<int>(level));
}

// One expected placement: the root's object name, the list that must hold the panel, and the sort
// index of a panel that is alone in that list.
struct LevelRow {
    UILevel level;
    const char* root;
    AutoLayerTag list;
    int index;
};

// The base supplies the canvas and panel helpers, and WithParamInterface adds the parameter to
// that existing fixture.
class LevelPlacement : public LayerLogicTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(LevelPlacement, PutsThePanelUnderItsRootAndInItsList) {
    UIPanel* panel = UIMgr::OpenPanel("Row", GetParam().level, nullptr, {}, "Resources/UI/PanelA");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ParentName(panel), GetParam().root);
    EXPECT_EQ(panel->UILayerType(), static_cast<int>(GetParam().level));
    EXPECT_EQ(layers()->Panels(GetParam().list), std::vector<UIPanel*>{panel});
    // No frame has been stepped, so the index must be right as soon as OpenPanel returns and
    // cannot wait for the resort.
    EXPECT_EQ(panel->LayerSortIndex(), GetParam().index);
    auto* rect = panel->rectTransform();
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, 0));
}

// Five levels share the Level1 root and list, and their index tells them apart in steps of 100000,
// with 20 for the first panel: Bg 100020, Level1 300020, Toast 800020. Forward expects the same
// index as Level1, though UILayerType must still report Forward. TopMenu, Level2, Level3 and Guide
// panels stay at -10.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPlacement,
    ::testing::Values(LevelRow{UILevel::AlwayBottom, "BottomLayer", AutoLayerTag::Bottom, 20},
                      LevelRow{UILevel::Bg, "Level1", AutoLayerTag::Lv1, 100020},
                      LevelRow{UILevel::AnimationUnderPage, "Level1", AutoLayerTag::Lv1, 200020},
                      LevelRow{UILevel::Level1, "Level1", AutoLayerTag::Lv1, 300020},
                      LevelRow{UILevel::TopMenu, "TopMenu", AutoLayerTag::TopMenu, -10},
                      LevelRow{UILevel::Level2, "Level2", AutoLayerTag::Lv2, -10},
                      LevelRow{UILevel::Level3, "Level3", AutoLayerTag::Lv3, -10},
                      LevelRow{UILevel::Guide, "Guide", AutoLayerTag::Guide, -10},
                      LevelRow{UILevel::Toast, "Level1", AutoLayerTag::Lv1, 800020},
                      LevelRow{UILevel::Forward, "Level1", AutoLayerTag::Lv1, 300020},
                      LevelRow{UILevel::AlwayTop, "TopLayer", AutoLayerTag::Top, 1000020}),
    [](const ::testing::TestParamInfo<LevelRow>& test) { return LevelName(test.param.level); });

TEST_F(LayerLogicTest, TwoTopPanelsOfOneFrameDrawInOpeningOrder) {
    auto* x = UIMgr::OpenPanel<TopX>(UILevel::AlwayTop);
    auto* y = UIMgr::OpenPanel<TopY>(UILevel::AlwayTop);
    Step();
    EXPECT_EQ(x->LayerSortIndex(), 1000020);
    // Panels of one level are spaced by 10, so the second is 1000020 + 10. The sibling order must
    // follow the index, as it decides what is drawn on top.
    EXPECT_EQ(y->LayerSortIndex(), 1000030);
    EXPECT_LT(x->transform()->GetSiblingIndex(), y->transform()->GetSiblingIndex());
}

TEST_F(LayerLogicTest, ATopPanelShownAgainDrawsOverTheOnesThatStayed) {
    auto* x = UIMgr::OpenPanel<TopX>(UILevel::AlwayTop);
    auto* y = UIMgr::OpenPanel<TopY>(UILevel::AlwayTop);
    Step();
    UIMgr::HidePanel<TopX>();
    EXPECT_EQ(ParentName(x), "HideLayer");
    // Hiding takes the index back to -10 as well as moving the panel, so no stale top index stays
    // on it.
    EXPECT_EQ(x->LayerSortIndex(), -10);
    EXPECT_EQ(layers()->Panels(AutoLayerTag::Hide), std::vector<UIPanel*>{x});
    Step();
    UIMgr::OpenPanel<TopX>(UILevel::AlwayTop);
    EXPECT_EQ(ParentName(x), "TopLayer");
    Step();
    // The same panel object comes back at the end of the list: y moves down to 1000020 and x takes
    // 1000030, the reverse of their first order.
    EXPECT_EQ(layers()->Panels(AutoLayerTag::Top), (std::vector<UIPanel*>{y, x}));
    EXPECT_EQ(y->LayerSortIndex(), 1000020);
    EXPECT_EQ(x->LayerSortIndex(), 1000030);
    EXPECT_GT(x->transform()->GetSiblingIndex(), y->transform()->GetSiblingIndex());
    EXPECT_TRUE(layers()->Panels(AutoLayerTag::Hide).empty());
}

TEST_F(LayerLogicTest, PanelsAreListedOnceAndLeaveEveryListWhenClosed) {
    auto* dialog = UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    // Repeated rounds would show an entry added twice to the Level2 list or one left behind in the
    // Hide list.
    for (int i = 0; i < 3; ++i) {
        UIMgr::HidePanel<DialogA>();
        UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    }
    EXPECT_EQ(layers()->Panels(AutoLayerTag::Lv2), std::vector<UIPanel*>{dialog});
    EXPECT_TRUE(layers()->Panels(AutoLayerTag::Hide).empty());
    // The panel is closed while hidden, so it must leave the list it waits in and not just the one
    // of its level.
    UIMgr::HidePanel<DialogA>();
    UIMgr::ClosePanel<DialogA>();
    for (auto tag : {AutoLayerTag::Lv2, AutoLayerTag::Hide}) EXPECT_TRUE(layers()->Panels(tag).empty());
}

// The prefab is part of the case because the count depends on the panel as well as on the level.
struct CountCase {
    UILevel level;
    const char* panel;
    int count;
};

class PanelCount : public LayerLogicTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PanelCount, CountsVisiblePanelsOfTheLevel) {
    UIMgr::OpenPanel("Counted", GetParam().level, nullptr, {}, std::string("Resources/UI/") + GetParam().panel);
    // A visible panel on Level2, which none of the cases asks about, shows that other levels do
    // not add to the count.
    UIMgr::OpenPanel("Other", UILevel::Level2, nullptr, {}, "Resources/UI/DialogB");
    EXPECT_EQ(manager()->GetLevelCount(GetParam().level), GetParam().count);
}

// GuidePanel counts on Level1 but not on Level3, AlwayTop or Guide, while PanelA on TopMenu or
// AlwayBottom gives zero.
INSTANTIATE_TEST_SUITE_P(Levels, PanelCount,
                         ::testing::Values(CountCase{UILevel::Level1, "PanelA", 1},
                                           CountCase{UILevel::Level1, "GuidePanel", 1},
                                           CountCase{UILevel::TopMenu, "PanelA", 0},
                                           CountCase{UILevel::Guide, "GuidePanel", 0},
                                           CountCase{UILevel::Level3, "Level3Panel", 1},
                                           CountCase{UILevel::Level3, "GuidePanel", 0},
                                           CountCase{UILevel::AlwayTop, "TopX", 1},
                                           CountCase{UILevel::AlwayTop, "GuidePanel", 0},
                                           CountCase{UILevel::AlwayBottom, "PanelA", 0}),
                         [](const ::testing::TestParamInfo<CountCase>& test) {
                             // Levels occur more than once, so the prefab name is added to keep
                             // the generated test names unique.
                             return LevelName(test.param.level) + "With" + test.param.panel;
                         });

TEST_F(LayerLogicTest, WholeLevelsCanBeHiddenAndShown) {
    UIMgr::OpenPanel<DialogA>(UILevel::Level2);
    UIMgr::OpenPanel<DialogB>(UILevel::Level2);
    UIMgr::HideLevel(UILevel::Level2);
    EXPECT_FALSE(layers()->LayerRoot(UILevel::Level2)->gameObject()->activeSelf());
    UIMgr::ShowLevel(UILevel::Level2);
    // TopMenu is the exception: HideLevel must leave its root active, whereas the Level2 root was
    // switched off above.
    UIMgr::HideLevel(UILevel::TopMenu);
    EXPECT_TRUE(layers()->LayerRoot(UILevel::TopMenu)->gameObject()->activeSelf());
    // This hides the panels one by one instead of their root, so both end up in the Hide list and
    // the level's count drops to zero.
    UIMgr::HideAllPanelByLevel(UILevel::Level2);
    EXPECT_EQ(manager()->GetLevelCount(UILevel::Level2), 0);
    EXPECT_EQ(layers()->Panels(AutoLayerTag::Hide).size(), 2u);
}

TEST_F(LayerLogicTest, TheResortRunsOnlyAfterAChange) {
    UIMgr::OpenPanel<TopX>(UILevel::AlwayTop);
    // The capture starts after the panel is opened, so it sees what the steps write. The resort is
    // recognised by its log text: one line in the first frame, and still one in total after a
    // second frame without changes.
    engine::LogCapture log;
    Step();
    EXPECT_EQ(log.Count("Sortting"), 1u);
    Step();
    EXPECT_EQ(log.Count("Sortting"), 1u);
}

}  // namespace
}  // namespace frameworktest
