/*
 * Checks that a settled UI stops causing layout and drawing work, and that a change after an idle
 * stretch still reaches the next draw list. The fixture builds five labelled rows in a vertical
 * layout, with a component beside the layout group that counts layout passes. Tests step the
 * application, take the draw list through the fixture's helpers, and compare the pass count or the
 * list's version before and after. A parameterized test runs pairs of functions, one changing the
 * UI and one inspecting the result. Idling comes first, so that the version noted belongs to a
 * settled screen.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::testing {
namespace {

// Counts the layout passes that reach it.
class CountingLayout : public Component, public LayoutController {
public:
    int runs = 0;
    void ApplyControlledLayout() override { ++runs; }

protected:
    // The layout passes reach this component through its registration with the current
    // application's UiRuntime. OnDisable takes the pointer back out, so that the runtime does not
    // keep one to a component that is off.
    void OnEnable() override { UiRuntime::For(Application::Current()).RegisterLayoutController(this); }
    void OnDisable() override { UiRuntime::For(Application::Current()).UnregisterLayoutController(this); }
};

// A column of rows (an image with a text under it) in a vertical layout.
class IdleUiTest : public UiTest {
public:
    static constexpr int kRows = 5;

    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* column = MakeRect("Column", canvas->transform(), {}, {400, 1000});
        column_ = column->transform();
        auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetChildControlHeight(true);
        counter = column->gameObject()->AddComponent<CountingLayout>();
        for (int i = 0; i < kRows; ++i) rows.push_back(AddRow(i));
        // Two frames let the new rows be laid out before a test takes its first reading.
        app->StepFrames(2);
    }

    // Puts the row under the column but not into rows; SetUp does that for the first five. The
    // case that adds Row9 therefore looks it up by name.
    Image* AddRow(int i) {
        Image* row = MakeRect("Row" + std::to_string(i), Column(), {}, {400, 60});
        // The label is child 0 of its row, which the Text case relies on when it calls
        // GetChild(0).
        Text* label = MakeRect<Text>("Label" + std::to_string(i), row->transform(), {}, {400, 60});
        label->SetText("row " + std::to_string(i));
        return row;
    }
    Transform* Column() { return column_; }

    const DrawList& Drawn() { return UiRuntime::For(*app).BuildDrawList(); }
    std::uint64_t Version() const { return UiRuntime::For(*app).drawListVersion(); }
    // A window renderer's idle frames: step, take the draw list.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            app->Step();
            Drawn();
        }
    }
    // Corner 1 is the top-left one. An item missing from the list gives -1, -1, where no row is
    // expected, so the position check fails instead of reading through null.
    Vector2 TopLeft(const std::string& name) {
        const DrawItem* item = Drawn().Find(name);
        return item ? item->corners[1] : Vector2{-1, -1};
    }

    CountingLayout* counter = nullptr;
    std::vector<Image*> rows;

private:
    Transform* column_ = nullptr;
};

TEST_F(IdleUiTest, AnIdleScreenIsNeitherLaidOutNorDrawnAgain) {
    Idle(2);
    // Both numbers are read after two idle frames, so that work left over from building the screen
    // is not counted against the idle stretch.
    const int runs = counter->runs;
    const std::uint64_t version = Version();
    Idle(30);
    EXPECT_EQ(counter->runs, runs);
    EXPECT_EQ(Version(), version);
    // Steady counters would also fit a list that had lost its contents, so one label's text is
    // looked up as well.
    EXPECT_EQ(Drawn().Find("Label2")->text(), "row 2");
}

// A change after an idle stretch shows in the next frame.
struct ChangeCase {
    const char* name;
    // Runs on the settled screen. Some cases need Column or AddRow from the fixture, and a lambda
    // is not a member of it, so those have to stay public.
    std::function<void(IdleUiTest&, std::vector<Image*>&)> change;
    std::function<void(IdleUiTest&, const DrawList&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }

class ChangeAfterIdle : public IdleUiTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeAfterIdle, IsDrawnInTheNextFrame) {
    Idle(20);
    const std::uint64_t version = Version();
    GetParam().change(*this, rows);
    // One step is the whole allowance: a change that needed a second frame to show would fail the
    // checks below.
    app->Step();
    const DrawList& list = Drawn();
    EXPECT_NE(Version(), version);
    GetParam().check(*this, list);
}

// Half of the 1334 high screen plus half of the 1000 high column: 667 + 500 = 1167. The x of 175
// in the checks comes about the same way, 375 - 200.
const float kRowTop = 1334.0f / 2 + 500;  // the column's top edge on screen

// With one pixel per canvas unit, a sixth row starts at 1167 - 5 * 60 = 867. The 1500 x 2668
// screen doubles the scale, so the column's left edge is at 750 - 400 = 350 and its top at 1334 +
// 1000 = 2334.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeAfterIdle,
    ::testing::Values(
        ChangeCase{"Text", [](IdleUiTest&, std::vector<Image*>& r) { r[3]->transform()->GetChild(0)->GetComponent<Text>()->SetText("new"); },
                   [](IdleUiTest&, const DrawList& l) { EXPECT_EQ(l.Find("Label3")->text(), "new"); }},
        ChangeCase{"Colour", [](IdleUiTest&, std::vector<Image*>& r) { r[2]->SetColor(Color(1.0f, 0.0f, 0.0f)); },
                   [](IdleUiTest&, const DrawList& l) { EXPECT_EQ(l.Find("Row2")->color, Color(1.0f, 0.0f, 0.0f)); }},
        ChangeCase{"RowHiddenMovesTheNextUp", [](IdleUiTest&, std::vector<Image*>& r) { r[1]->gameObject()->SetActive(false); },
                   [](IdleUiTest& ui, const DrawList& l) {
                       EXPECT_EQ(l.Find("Row1"), nullptr);
                       // Row2 takes over the second slot, 1167 - 60 = 1107; a gap left for the
                       // hidden row would put it at 1047.
                       EXPECT_TRUE(Near(ui.TopLeft("Row2"), {175, kRowTop - 60}));
                   }},
        ChangeCase{"PreferredHeightMovesTheRowsBelow",
                   [](IdleUiTest&, std::vector<Image*>& r) { r[0]->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100); },
                   [](IdleUiTest& ui, const DrawList&) { EXPECT_TRUE(Near(ui.TopLeft("Row1"), {175, kRowTop - 100})); }},
        ChangeCase{"SiblingOrder", [](IdleUiTest&, std::vector<Image*>& r) { r[4]->transform()->SetAsFirstSibling(); },
                   [](IdleUiTest&, const DrawList& l) { EXPECT_LT(l.IndexOf("Row4"), l.IndexOf("Row0")); }},
        ChangeCase{"GroupAlpha",
                   [](IdleUiTest& ui, std::vector<Image*>&) { ui.Column()->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
                   [](IdleUiTest&, const DrawList& l) { EXPECT_FLOAT_EQ(l.Find("Row0")->color.a, 0.5f); }},
        ChangeCase{"GraphicTurnedOff", [](IdleUiTest&, std::vector<Image*>& r) { r[2]->SetEnabled(false); },
                   [](IdleUiTest&, const DrawList& l) {
                       EXPECT_EQ(l.Find("Row2"), nullptr);
                       // Turning off the Image component leaves its object active, so the label
                       // under it must still be drawn.
                       EXPECT_NE(l.Find("Label2"), nullptr);
                   }},
        ChangeCase{"Sprite", [](IdleUiTest&, std::vector<Image*>& r) { r[0]->SetSprite(Sprite::Placeholder("wood")); },
                   [](IdleUiTest&, const DrawList& l) { EXPECT_EQ(l.Find("Row0")->picture, "wood"); }},
        ChangeCase{"RowAdded", [](IdleUiTest& ui, std::vector<Image*>&) { ui.AddRow(9); },
                   [](IdleUiTest& ui, const DrawList&) { EXPECT_TRUE(Near(ui.TopLeft("Row9"), {175, kRowTop - 5 * 60})); }},
        ChangeCase{"RowDestroyed", [](IdleUiTest&, std::vector<Image*>& r) { Destroy(r[0]->gameObject()); },
                   [](IdleUiTest& ui, const DrawList& l) {
                       EXPECT_EQ(l.Find("Row0"), nullptr);
                       EXPECT_TRUE(Near(ui.TopLeft("Row1"), {175, kRowTop}));
                   }},
        ChangeCase{"ScreenResized", [](IdleUiTest&, std::vector<Image*>&) { Screen::SetResolution(Resolution{1500, 2668, 60}); },
                   [](IdleUiTest& ui, const DrawList&) { EXPECT_TRUE(Near(ui.TopLeft("Row0"), {350, 2668.0f / 2 + 1000})); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& change) { return std::string(change.param.name); });

// A world-space canvas is drawn where its camera sees it: the camera moving
// is a change too, though nothing in the UI moved.
TEST_F(IdleUiTest, AWorldSpaceCanvasFollowsItsMovingCamera) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* tips = GameObject::CreateWith<RectTransform>("SceneCanvas");
    auto* canvas = tips->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    auto* rt = static_cast<RectTransform*>(tips->transform());
    rt->SetSizeDelta({400, 400});
    rt->SetPosition({0, 0, 10});
    // At this scale the 100 unit tip is 1 world unit wide, and the whole canvas 4.
    rt->SetLocalScale({0.01f, 0.01f, 0.01f});
    MakeRect("Tip", tips->transform(), {}, {100, 100});
    Idle(10);
    const Vector2 before = TopLeft("Tip");
    camera->transform()->SetPosition({1, 0, 0});
    Idle(1);
    // The camera moved right, so the tip must move left on screen. The margin of one pixel keeps
    // rounding from passing as movement.
    EXPECT_LT(TopLeft("Tip").x, before.x - 1.0f);
}

}  // namespace
}  // namespace engine::testing
