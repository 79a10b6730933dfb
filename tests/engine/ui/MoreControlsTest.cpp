/*
 * Tests the fitters, layout groups, text input, world-space hit testing and a recycling list, each
 * on a small UI built in the test or loaded from a template. The pattern is to create a canvas,
 * add rectangles and components, step a frame so that layout runs, and compare sizes and corners
 * with sums worked out by hand. The input tests play scripted taps and keys through the
 * application, so events take the same path from the pointer to the control's listeners. The
 * aspect ratio cases also check the size before a frame has run.
 */
#include "UiTestSupport.h"

#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "engine/ui/scroll/RecyclingListView.h"

namespace engine::testing {
namespace {

class MoreControlsTest : public UiTest {};

// One fit of a 100 x 100 picture inside a 400 x 200 frame. The ratio is width divided by height,
// and expected is the size before the frame is resized.
struct FitCase {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 expected;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << "mode " << static_cast<int>(c.mode) << " ratio " << c.ratio; }

class AspectFitTest : public UiTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(AspectFitTest, KeepsTheRatio) {
    Canvas* canvas = MakeCanvas();
    Image* parent = MakeRect("Frame", canvas->transform(), {}, {400, 200});
    Image* image = MakeRect("Picture", parent->transform(), {}, {100, 100});
    auto* fitter = image->gameObject()->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(GetParam().ratio);
    fitter->SetAspectMode(GetParam().mode);
    // No frame has been stepped yet, so the size must already be right when the setters return.
    EXPECT_TRUE(Near(image->rectTransform()->rect().size(), GetParam().expected));
    // The layout pass keeps it there when the source side changes.
    parent->rectTransform()->SetSizeDelta({800, 400});
    // Writes a height that does not suit the doubled frame, so the layout pass has something to
    // correct.
    image->rectTransform()->SetSizeDelta({image->rectTransform()->sizeDelta().x, 100});
    app->Step();
    // Both sides of the frame doubled, so a picture fitted inside it doubles too: 200 x 200
    // becomes 400 x 400. The other modes are compared before the resize only.
    if (GetParam().mode == AspectRatioFitter::AspectMode::FitInParent) {
        EXPECT_TRUE(Near(image->rectTransform()->rect().size(), GetParam().expected * 2.0f));
    }
}

// Builds names such as FitInParentAtRatio2165Permille. The ratio is part of the name because
// FitInParent occurs twice and test names must be unique; it is turned into an integer because a
// decimal point is not allowed there.
std::string FitCaseName(const ::testing::TestParamInfo<FitCase>& test) {
    // Indexed by the enum's numeric value, so the order here must follow the order of AspectMode.
    static const char* const kModes[] = {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent",
                                         "EnvelopeParent"};
    return std::string(kModes[static_cast<int>(test.param.mode)]) + "AtRatio" +
           std::to_string(static_cast<int>(test.param.ratio * 1000.0f)) + "Permille";
}

// When one side controls the other, the 100 stays and the ratio gives the rest: 100 / 2 = 50 or
// 100 * 2 = 200. Fitting inside takes the tighter side: ratio 1 is limited by the height, 200 x
// 200, while 2.165333 is wider than the frame's 2 and is limited by the width, about 400 x 184.7.
// Enveloping takes the looser side, 400 x 400.
INSTANTIATE_TEST_SUITE_P(
    Modes, AspectFitTest,
    ::testing::Values(FitCase{AspectRatioFitter::AspectMode::WidthControlsHeight, 2.0f, {100, 50}},
                      FitCase{AspectRatioFitter::AspectMode::HeightControlsWidth, 2.0f, {200, 100}},
                      FitCase{AspectRatioFitter::AspectMode::FitInParent, 1.0f, {200, 200}},
                      FitCase{AspectRatioFitter::AspectMode::EnvelopeParent, 1.0f, {400, 400}},
                      FitCase{AspectRatioFitter::AspectMode::FitInParent, 2.165333f, {400, 400 / 2.165333f}}),
    FitCaseName);

TEST_F(MoreControlsTest, VerticalGroupStacksChildrenAndFitterSizesTheContent) {
    Canvas* canvas = MakeCanvas();
    Image* column = MakeRect("Column", canvas->transform(), {}, {200, 50});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Left and right are 10, top and bottom 5, as the width and height checks below show.
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(4);
    group->SetChildControlWidth(true);
    group->SetChildForceExpandWidth(true);
    column->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Image* a = MakeRect("A", column->transform(), {}, {50, 30});
    Image* hidden = MakeRect("Hidden", column->transform(), {}, {50, 500});
    // An inactive child must add neither its 500 nor a second gap of 4 to the column.
    hidden->gameObject()->SetActive(false);
    Text* b = MakeRect<Text>("B", column->transform(), {}, {50, 10});
    b->SetFontSize(20);
    b->SetText("two\nlines");
    group->SetChildControlHeight(false);
    b->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    // The rectangle's height and the preferred height are both 50, so B counts as 50 in the total,
    // whatever its two lines of text would measure.
    b->rectTransform()->SetSizeDelta({50, 50});
    app->Step();
    // The fitter grows the column from 50 to 94: padding, A, one gap, B, padding.
    EXPECT_FLOAT_EQ(column->rectTransform()->rect().height, 5 + 30 + 4 + 50 + 5);
    // The group controls the width and expands it to 200 - 10 - 10 = 180, but leaves the height of
    // 30 alone.
    EXPECT_TRUE(Near(a->rectTransform()->rect().size(), {180, 30}));
    const auto aCorners = a->rectTransform()->GetWorldCorners();
    const auto columnCorners = column->rectTransform()->GetWorldCorners();
    EXPECT_TRUE(Near(aCorners[1].XY(), columnCorners[1].XY() + Vector2{10, -5}));
    const auto bCorners = b->rectTransform()->GetWorldCorners();
    // B starts below the top padding, A and one gap, 39 under the column's top edge.
    EXPECT_NEAR(bCorners[1].y, columnCorners[1].y - 5 - 30 - 4, 0.01);
}

TEST_F(MoreControlsTest, GridFillsRowsOfCells) {
    Canvas* canvas = MakeCanvas();
    Image* grid = MakeRect("Grid", canvas->transform(), {}, {330, 400});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 60});
    layout->SetSpacing({10, 10});
    std::vector<Image*> cells;
    // The cells start at 1 x 1, so the spacing checked below has to come from the group's cell
    // size. Three cells and two gaps take 320 of the 330 width; a fourth would need 430, so cells
    // 3 and 4 go to a second row.
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), grid->transform(), {}, {1, 1}));
    app->Step();
    const auto top = grid->rectTransform()->GetWorldCorners()[1];
    EXPECT_TRUE(Near(cells[0]->rectTransform()->GetWorldCorners()[1].XY(), top.XY()));
    // Two cells and two gaps to the right: 2 * (100 + 10) = 220. The second row starts 60 + 10 =
    // 70 down.
    EXPECT_TRUE(Near(cells[2]->rectTransform()->GetWorldCorners()[1].XY(), top.XY() + Vector2{220, 0}));
    EXPECT_TRUE(Near(cells[3]->rectTransform()->GetWorldCorners()[1].XY(), top.XY() + Vector2{0, -70}));
    // Two rows and one gap: 60 + 10 + 60.
    EXPECT_FLOAT_EQ(layout->PreferredSize(RectTransform::Axis::Vertical), 130.0f);
}

TEST_F(MoreControlsTest, InputFieldTakesTypedTextWhileSelected) {
    Canvas* canvas = MakeCanvas();
    auto* field = MakeRect<InputField>("Name", canvas->transform(), {}, {300, 60});
    field->gameObject()->AddComponent<Image>();
    Text* shown = MakeRect<Text>("Shown", field->transform(), {}, {300, 60});
    Text* hint = MakeRect<Text>("Hint", field->transform(), {}, {300, 60});
    // With both texts out of the raycast, the tap further down lands on the field's own image.
    shown->SetRaycastTarget(false);
    hint->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(6);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    app->Step();
    EXPECT_TRUE(hint->enabled());

    Play(InputScript().Type("ignored"));  // not selected yet
    EXPECT_EQ(field->text(), "");
    Play(InputScript().Tap({375, 667}).Type("木雕ab").Type("cdef").PressKey(KeyCode::Backspace));
    EXPECT_TRUE(field->isFocused());
    // The limit counts characters, not bytes: the first text has four, so only c and d of the next
    // four fit. Every script step that alters the text gives one notification, including the
    // Backspace.
    EXPECT_EQ(changes, (std::vector<std::string>{"木雕ab", "木雕abcd", "木雕abc"}));
    EXPECT_EQ(shown->text(), "木雕abc");
    EXPECT_FALSE(hint->enabled());
    Play(InputScript().PressKey(KeyCode::Return));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"木雕abc"}));

    field->SetContentType(InputField::ContentType::Password);
    // One star per character: the five characters take nine bytes in UTF-8.
    EXPECT_EQ(shown->text(), "*****");
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetText("-12a3");
    // The letter is dropped and the leading minus kept.
    EXPECT_EQ(field->text(), "-123");
    field->SetTextWithoutNotify("");
    // The last notification is still the one from SetText, yet the hint has come back, so the
    // silent setter must refresh the display too.
    EXPECT_EQ(changes.back(), "-123");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(MoreControlsTest, WorldSpaceCanvasIsHitThroughItsCamera) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    GameObject* tips = GameObject::CreateWith<RectTransform>("SceneCanvas");
    auto* canvas = tips->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    tips->AddComponent<GraphicRaycaster>();
    auto* rt = static_cast<RectTransform*>(tips->transform());
    rt->SetSizeDelta({400, 400});
    rt->SetPosition({2, 0, 10});
    rt->SetLocalScale({0.01f, 0.01f, 0.01f});
    // 100 units at scale 0.01 make the tip 1 world unit wide, from x 1.5 to 2.5.
    Image* tip = MakeRect("makeTips", tips->transform(), {}, {100, 100});
    app->Step();
    const Vector2 onTip = camera->WorldToScreenPoint({2, 0, 10}).XY();
    EXPECT_EQ(EventSystem::current()->RaycastAll(onTip).front().gameObject.Get(), tip->gameObject());
    // At x 2.7 the point is off the tip but still on the canvas, which spans 0 to 4. A canvas area
    // without a graphic must not count as a hit.
    const Vector2 beside = camera->WorldToScreenPoint({2.7f, 0, 10}).XY();
    EXPECT_TRUE(EventSystem::current()->RaycastAll(beside).empty());
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(tip->rectTransform(), beside, camera, local));
    // The conversion also works outside the rectangle: 0.7 world units from the centre are 70
    // local units.
    EXPECT_TRUE(Near(local, {70, 0}, 0.05f));
}

TEST_F(MoreControlsTest, ListViewFromATemplateWithNamedCellTemplates) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = Instantiate(app->resources().LoadTemplate("UI/MailList"), canvas->transform());
    ASSERT_NE(view, nullptr);
    auto* list = view->GetComponent<RecyclingListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CellTemplateNames(), (std::vector<std::string>{"MailCell", "EmptyItem"}));
    std::vector<std::string> mails{"a", "b", "c", "", ""};
    int wired = 0;
    int clicked = -1;
    // Picks the template from the data: a row with an empty string gets EmptyItem, the others a
    // MailCell. An index out of range gets no cell.
    list->Initialize(static_cast<int>(mails.size()), [&](RecyclingListView& lv, int index) -> ListCell* {
        if (index < 0 || index >= static_cast<int>(mails.size())) return nullptr;
        if (mails[static_cast<std::size_t>(index)].empty()) return lv.NewCell("EmptyItem");
        ListCell* cell = lv.NewCell("MailCell");
        if (!cell->initialized()) {
            cell->SetInitialized();
            ++wired;
            // Wired once per cell object, since a reused cell would otherwise collect listeners.
            // The index is read at the click, because the cell may stand for another row by then.
            cell->GetComponent<Button>()->onClick.AddListener([&clicked, cell] { clicked = cell->itemIndex(); });
        }
        // Set on each request, as a reused cell still carries the title of its former row.
        cell->transform()->Find("Title")->gameObject()->GetComponent<Text>()->SetText(mails[static_cast<std::size_t>(index)]);
        return cell;
    });
    // 200 high: rows at 0, 90 and 180 are in view.
    EXPECT_EQ(list->ShownCellCount(), 3);
    EXPECT_EQ(wired, 3);
    app->Step();
    // The second mail row spans 90..170 from the top of the 200-high list centred on the screen.
    Tap({375, 667 + 100 - 130});
    // The tap is 130 below the list's top edge, inside row 1.
    EXPECT_EQ(clicked, 1);
    list->MoveToItemIndex(4);
    EXPECT_EQ(list->ShownCells().back()->templateName(), "EmptyItem");
    EXPECT_EQ(list->ShownCells().back()->itemIndex(), 4);
    // The placed template inside the content stays hidden.
    EXPECT_FALSE(view->transform()->Find("Viewport/Content/EmptyItem")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace engine::testing
