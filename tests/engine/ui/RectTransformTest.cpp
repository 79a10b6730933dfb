/*
 * Tests how rectangles get their place from anchors, pivots, offsets and the canvas scale, and how
 * that place survives resizing, reparenting and loading from a template. Each test builds a small
 * tree under a canvas, sets the layout values, and compares local values or world corners with
 * numbers worked out by hand. On these canvases world corners are screen pixels, so expected
 * corners are canvas units times the scale. A frame is stepped where a new screen size or a loaded
 * template has to be laid out first; plain setters are also checked without one.
 */
#include "UiTestSupport.h"

#include "engine/ui/rect/RectTransformUtility.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UiTest {};

// The canvas keeps a width of 750 units, so the scale is width / 750 and the canvas height is
// height / scale. For 1125 x 2436 that is 1.5 and 1624.
struct ScreenCase {
    int width;
    int height;
    float scale;     // screen pixels per canvas unit
    Vector2 canvas;  // canvas size in units
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class CanvasSizeTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasSizeTest, CanvasIsSevenHundredFiftyUnitsWideAndCornersFollowAnchors) {
    const ScreenCase c = GetParam();
    SetScreen(c.width, c.height);
    Canvas* canvas = MakeCanvas();
    // A bar stretched along the top, 100 high, inset 10 on each side.
    GameObject* bar = GameObject::CreateWith<RectTransform>("Bar", canvas->transform());
    auto* rt = static_cast<RectTransform*>(bar->transform());
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    // Between stretched anchors the size is relative: -20 makes the bar 20 narrower than the
    // canvas. The vertical anchors coincide, so 100 is the plain height.
    rt->SetSizeDelta({-20, 100});
    rt->SetAnchoredPosition({0, 0});
    // A button pinned to the bottom-right corner.
    GameObject* corner = GameObject::CreateWith<RectTransform>("Corner", canvas->transform());
    auto* crt = static_cast<RectTransform*>(corner->transform());
    crt->SetAnchorMin({1, 0});
    crt->SetAnchorMax({1, 0});
    // With the pivot in the same corner as the anchors, the zero position puts the button's corner
    // exactly on the canvas corner, and its body extends inwards.
    crt->SetPivot({1, 0});
    crt->SetSizeDelta({80, 40});
    app->Step();

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    const Rect canvasRect = canvas->rectTransform()->rect();
    EXPECT_TRUE(Near(canvasRect.size(), c.canvas, 0.05f));
    EXPECT_TRUE(Near(rt->rect().size(), {c.canvas.x - 20, 100}, 0.05f));

    const auto world = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const float h = static_cast<float>(c.height);
    const float w = static_cast<float>(c.width);
    // The insets scale with the screen. At 1080 x 1920 the bar's bottom-left corner is at 14.4,
    // 1920 - 144 = 1776.
    EXPECT_TRUE(Near(world[0].XY(), {10 * c.scale, h - 100 * c.scale}, 0.05f));
    EXPECT_TRUE(Near(world[1].XY(), {10 * c.scale, h}, 0.05f));
    EXPECT_TRUE(Near(world[2].XY(), {w - 10 * c.scale, h}, 0.05f));
    EXPECT_TRUE(Near(world[3].XY(), {w - 10 * c.scale, h - 100 * c.scale}, 0.05f));
    const auto cornerWorld = crt->GetWorldCorners();
    EXPECT_TRUE(Near(cornerWorld[3].XY(), {w, 0}, 0.05f));
    // At 1080 x 1920 the button's far corner is at 1080 - 115.2 = 964.8 and 57.6.
    EXPECT_TRUE(Near(cornerWorld[1].XY(), {w - 80 * c.scale, 40 * c.scale}, 0.05f));
}

// The cases cover a scale of one, a landscape screen and two larger portrait ones. In landscape
// the width still sets the scale, about 1.78, so the canvas is only about 422 units high.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasSizeTest,
                         ::testing::Values(ScreenCase{750, 1334, 1.0f, {750, 1334}},
                                           ScreenCase{1334, 750, 1334.0f / 750.0f, {750, 750 * 750.0f / 1334.0f}},
                                           ScreenCase{1080, 1920, 1.44f, {750, 1920 / 1.44f}},
                                           ScreenCase{1125, 2436, 1.5f, {750, 1624}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& test) {
                             const ScreenCase& c = test.param;
                             // Gives names such as Screen1080x1920, which hold just letters and
                             // digits as GoogleTest requires.
                             return "Screen" + std::to_string(c.width) + "x" + std::to_string(c.height);
                         });

TEST_F(RectTransformTest, LayoutFollowsAScreenSizeChangeDownTheTree) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->Stretch();
    GameObject* top = GameObject::CreateWith<RectTransform>("Top", panel->transform());
    auto* trt = static_cast<RectTransform*>(top->transform());
    trt->SetAnchorMin({0.5f, 1});
    trt->SetAnchorMax({0.5f, 1});
    trt->SetAnchoredPosition({0, -50});
    app->Step();
    // The local position counts from the panel's centre pivot: the top edge is 667 up, and the
    // anchored position takes off 50, which gives 617.
    EXPECT_TRUE(Near(trt->localPosition().XY(), {0, 1334 / 2.0f - 50}));

    // From here on no rectangle is touched, so the new size has to pass from the canvas through
    // the panel to its child during the step.
    SetScreen(1080, 1920);
    app->Step();
    EXPECT_TRUE(Near(prt->rect().size(), {750, 1920 / 1.44f}, 0.05f));
    EXPECT_TRUE(Near(trt->localPosition().XY(), {0, 1920 / 1.44f / 2.0f - 50}, 0.05f));
    // The child has its default size of 100 x 100, so its left edge is 50 units, or 72 pixels,
    // left of the centre: 540 - 72 = 468. Its centre is 72 pixels below the top and its half
    // height another 72, so its upper edge touches 1920.
    EXPECT_TRUE(Near(trt->GetWorldCorners()[1].XY(), {540 - 50 * 1.44f, 1920 - 50 * 1.44f + 50 * 1.44f}, 0.1f));
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* object = GameObject::CreateWith<RectTransform>("Inset", canvas->transform());
    auto* rt = static_cast<RectTransform*>(object->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    EXPECT_TRUE(Near(rt->sizeDelta(), {-40, -60}));
    // With a centre pivot the anchored position is the midpoint of the two offsets: (10 - 30) / 2
    // and (20 - 40) / 2.
    EXPECT_TRUE(Near(rt->anchoredPosition(), {-10, -10}));
    EXPECT_TRUE(Near(rt->rect().size(), {710, 1274}));
    EXPECT_TRUE(Near(rt->offsetMin(), {10, 20}));
    EXPECT_TRUE(Near(rt->offsetMax(), {-30, -40}));
    const auto corners = rt->GetWorldCorners();
    EXPECT_TRUE(Near(corners[0].XY(), {10, 20}));
    // The far corner is the canvas corner plus offsetMax: 750 - 30 and 1334 - 40.
    EXPECT_TRUE(Near(corners[2].XY(), {720, 1294}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredValues) {
    Canvas* canvas = MakeCanvas();
    GameObject* a = GameObject::CreateWith<RectTransform>("A", canvas->transform());
    static_cast<RectTransform*>(a->transform())->SetAnchoredPosition({100, 0});
    GameObject* b = GameObject::CreateWith<RectTransform>("B", canvas->transform());
    static_cast<RectTransform*>(b->transform())->SetAnchoredPosition({-100, 0});
    GameObject* child = GameObject::CreateWith<RectTransform>("Child", a->transform());
    auto* crt = static_cast<RectTransform*>(child->transform());
    crt->SetAnchoredPosition({10, 10});
    const Vector3 before = crt->position();

    // Passing true keeps the world place and recomputes the anchored values. The child is at 375 +
    // 100 + 10 = 485 and B's centre at 275, so the anchored x becomes 210.
    crt->SetParent(b->transform(), true);
    EXPECT_TRUE(Near(crt->position().XY(), before.XY()));
    EXPECT_TRUE(Near(crt->anchoredPosition(), {210, 10}));

    // Passing false does the opposite: 210, 10 is kept and now counts from A, so the child lands
    // at x 685 instead of returning to 485.
    crt->SetParent(a->transform(), false);
    EXPECT_TRUE(Near(crt->anchoredPosition(), {210, 10}));
    EXPECT_TRUE(Near(crt->position().XY(), {375 + 100 + 210, 667 + 10}));
}

TEST_F(RectTransformTest, AnchoredPosition3DKeepsDepth) {
    Canvas* canvas = MakeCanvas();
    GameObject* object = GameObject::CreateWith<RectTransform>("Deep", canvas->transform());
    auto* rt = static_cast<RectTransform*>(object->transform());
    rt->SetAnchoredPosition3D({5, 6, 7});
    EXPECT_EQ(rt->anchoredPosition3D(), (Vector3{5, 6, 7}));
    // The two-value setter must leave the depth of 7 as it was.
    rt->SetAnchoredPosition({1, 2});
    EXPECT_EQ(rt->anchoredPosition3D(), (Vector3{1, 2, 7}));
}

TEST_F(RectTransformTest, ReplacingAPlainTransformKeepsItsPlace) {
    GameObject* object = GameObject::Create("Plain");
    object->transform()->SetLocalPosition({30, 40, 0});
    // The component takes the place of the object's Transform, so the position set before has to
    // be carried over. There is no parent rectangle to add an anchor offset, and both positions
    // read 30, 40.
    auto* rt = object->AddComponent<RectTransform>();
    app->Step();
    EXPECT_TRUE(Near(rt->anchoredPosition(), {30, 40}));
    EXPECT_TRUE(Near(rt->localPosition().XY(), {30, 40}));
}

struct TemplatePlaceCase {
    const char* path;
    Vector2 anchoredPosition;
    Vector3 localPosition;  // under a 260 x 90 parent whose pivot is at its bottom centre
};

void PrintTo(const TemplatePlaceCase& c, std::ostream* out) { *out << c.path; }

class TemplatePlaceTest : public UiTest, public ::testing::WithParamInterface<TemplatePlaceCase> {};

// The parent's pivot is not where the children's anchors refer to, so a
// position left over from before the anchors were read would show as an offset.
TEST_P(TemplatePlaceTest, RectangleReadFromATemplateStartsAtItsAnchors) {
    const TemplatePlaceCase c = GetParam();
    Canvas* canvas = MakeCanvas();
    GameObject* root = Instantiate(app->resources().LoadTemplate("UI/PlacedRects"), canvas->transform());
    ASSERT_NE(root, nullptr);
    app->Step();
    // The path leads through the hierarchy, one object name between slashes per level.
    Transform* found = root->transform()->Find(c.path);
    ASSERT_NE(found, nullptr);
    // Find returns a plain Transform, so the cast also proves that the template produced a
    // RectTransform.
    auto* rt = dynamic_cast<RectTransform*>(found);
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(Near(rt->anchoredPosition(), c.anchoredPosition));
    EXPECT_TRUE(Near(rt->localPosition().XY(), c.localPosition.XY()));
    // Near compares just x and y here, so the depth gets its own check.
    EXPECT_FLOAT_EQ(rt->localPosition().z, c.localPosition.z);
}

// The parent's centre is 45 above its pivot, so a centred child at anchored 0, 0 has the local
// position 0, 45, and its top-right corner is at 130, 90. ByLocal and Both are centred as well: 5
// - 45 = -40, and 45 + 8 = 53.
INSTANTIATE_TEST_SUITE_P(Fields, TemplatePlaceTest,
                         ::testing::Values(TemplatePlaceCase{"Btn/Stretched", {0, 0}, {0, 45, 0}},
                                           TemplatePlaceCase{"Btn/Centred", {0, 0}, {0, 45, 0}},
                                           TemplatePlaceCase{"Btn/Corner", {0, 0}, {130, 90, 0}},
                                           TemplatePlaceCase{"Btn/ByLocal", {10, -40}, {10, 5, 3}},
                                           TemplatePlaceCase{"Btn/Both", {-7, 8}, {-7, 53, 3}}),
                         [](const ::testing::TestParamInfo<TemplatePlaceCase>& test) {
                             const std::string path = test.param.path;
                             // Keeps what follows the last slash, so Btn/Corner is named Corner; a
                             // slash is not allowed in a test name. A path without one would be
                             // kept whole, because npos + 1 wraps to 0.
                             return path.substr(path.rfind('/') + 1);
                         });

TEST_F(RectTransformTest, StretchedTemplateChildCoversItsParent) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = Instantiate(app->resources().LoadTemplate("UI/PlacedRects"), canvas->transform());
    ASSERT_NE(root, nullptr);
    app->Step();
    auto* button = dynamic_cast<RectTransform*>(root->transform()->Find("Btn"));
    auto* label = dynamic_cast<RectTransform*>(root->transform()->Find("Btn/Stretched"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    const auto outer = button->GetWorldCorners();
    const auto inner = label->GetWorldCorners();
    // Comparing the four corners covers the size as well, which the placement cases above do not
    // look at.
    for (std::size_t i = 0; i < outer.size(); ++i) EXPECT_TRUE(Near(inner[i].XY(), outer[i].XY())) << "corner " << i;
}

TEST_F(RectTransformTest, ScreenPointsConvertToCanvasPointsAndBack) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    Image* box = MakeRect("Box", canvas->transform(), {100, 200}, {200, 100});
    app->Step();
    RectTransform* rt = box->rectTransform();
    Vector2 local;
    // The box centre is 100, 200 canvas units from the screen centre.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540 + 144, 960 + 288}, nullptr, local));
    EXPECT_TRUE(Near(local, {0, 0}));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), {0, 0}, nullptr, local));
    // The screen's bottom-left corner is half a canvas away from the centre: 375 units across and
    // 1333.3 / 2, about 666.7, down.
    EXPECT_TRUE(Near(local, {-375, -1920 / 1.44f / 2}, 0.05f));
    // Half the box's width is 100 units, or 144 pixels, so 143 is just inside the right edge and
    // 146 just outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540 + 144 + 143, 960 + 288}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540 + 144 + 146, 960 + 288}, nullptr));
}

}  // namespace
}  // namespace engine::testing
