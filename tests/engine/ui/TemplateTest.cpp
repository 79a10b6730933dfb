/*
 * Loads panel templates from the fixture folder, instantiates them under a canvas drawn by a UI
 * camera, and checks the resulting objects, the draw list and the response to taps. Every test
 * starts with OpenPanel, which also fills the canvas member that some tests read afterwards. One
 * app->Step() then runs before draw items, projected positions or taps are used. Expected
 * positions come from the 750 x 1334 screen set by UiTest::SetUp, with y growing upwards.
 */
#include "UiTestSupport.h"

#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine::testing {
namespace {

class TemplateTest : public UiTest {
protected:
    // The canvas root with a UI camera, then the panel under its canvas.
    GameObject* OpenPanel() {
        // The root comes first because the panel is instantiated under the canvas found inside it.
        GameObject* root = Instantiate(app->resources().LoadTemplate("UI/TestRoot"));
        canvas = root->transform()->Find("Canvas")->gameObject()->GetComponent<Canvas>();
        return Instantiate(app->resources().LoadTemplate("UI/TestPanel"), canvas->transform());
    }
    // Null until OpenPanel has run, and not owned by the fixture: it points at a component of the
    // instantiated root.
    Canvas* canvas = nullptr;
};

TEST_F(TemplateTest, PanelLoadsWithItsReferencesAndPictures) {
    // Capturing has to begin before OpenPanel, so that the message about the missing picture is
    // still caught when it is checked further down.
    LogCapture log;
    GameObject* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    app->Step();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), Canvas::RenderMode::ScreenSpaceCamera);
    ASSERT_NE(canvas->eventCamera(), nullptr);
    EXPECT_TRUE(canvas->eventCamera()->orthographic());

    auto* button = panel->transform()->Find("OkBtn")->gameObject()->GetComponent<Button>();
    auto* okImage = panel->transform()->Find("OkBtn")->gameObject()->GetComponent<Image>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic(), okImage);
    ASSERT_NE(okImage->sprite(), nullptr);
    // A placeholder sprite still carries a size, here 200 x 80.
    EXPECT_TRUE(okImage->sprite()->IsPlaceholder());
    EXPECT_EQ(okImage->sprite()->size(), (Vector2{200, 80}));

    auto* toggle = panel->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>();
    auto* check = panel->transform()->Find("Sound/Check")->gameObject()->GetComponent<Image>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic(), check);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(check->sprite()->name, "check");
    // The size is read from the rectangle after this call, so 32 x 30 shows that the sprite's size
    // reached the layout. It changes the panel, so a check of the original rectangle would have to
    // come earlier.
    check->SetNativeSize();
    EXPECT_EQ(check->rectTransform()->rect().size(), (Vector2{32, 30}));

    auto* real = panel->transform()->Find("Sound")->gameObject()->GetComponent<Image>();
    ASSERT_NE(real->sprite(), nullptr);
    EXPECT_FALSE(real->sprite()->IsPlaceholder());
    EXPECT_EQ(real->sprite()->size(), (Vector2{48, 24}));

    auto* missing = panel->transform()->Find("Missing")->gameObject()->GetComponent<Image>();
    ASSERT_NE(missing->sprite(), nullptr);
    EXPECT_TRUE(missing->sprite()->IsPlaceholder());
    EXPECT_TRUE(log.Contains("Textures/NoSuchPicture"));

    auto* title = panel->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    // Two CJK characters, one space and five Latin letters make 8, although the UTF-8 string has
    // more bytes.
    EXPECT_EQ(title->characterCount(), 8);
    EXPECT_EQ(title->fontSize(), 24);
    EXPECT_EQ(title->color(), (Color{1, 0, 0, 1}));
}

TEST_F(TemplateTest, DrawListFollowsSiblingOrderWithGroupAlphaAndPlaceholders) {
    OpenPanel();
    app->Step();
    DrawList list = UiRuntime::For(*app).BuildDrawList();
    std::vector<std::string> names;
    for (const auto& item : list.items) names.push_back(item.objectName);
    // A parent comes before its child, as Sound does before Check, so the child is painted over
    // it.
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "OkBtn", "Label", "Sound", "Check", "Missing"}));
    const DrawItem* title = list.Find("Title");
    EXPECT_EQ(title->kind, DrawItem::Kind::Text);
    EXPECT_EQ(title->text(), "提示 Hello");
    // The text's own colour has alpha 1, so the half comes from the group above it.
    EXPECT_NEAR(title->color.a, 0.5f, 1e-5);
    // Title hangs from the top edge of the 750 x 1334 screen.
    EXPECT_TRUE(Near(title->corners[1], {375 - 200, 1334}, 0.05f));
    // Corner 1 is the top left and corner 3 the bottom right. A 400 x 60 title centred on x = 375
    // therefore runs from (175, 1334) to (575, 1274).
    EXPECT_TRUE(Near(title->corners[3], {375 + 200, 1334 - 60}, 0.05f));
    const DrawItem* missing = list.Find("Missing");
    EXPECT_TRUE(missing->placeholder);
    // The label is just the last part of the path Textures/NoSuchPicture.
    EXPECT_EQ(missing->label, "NoSuchPicture");
    EXPECT_FALSE(list.Find("Sound")->placeholder);
}

TEST_F(TemplateTest, ButtonOfATemplatePanelIsClickedThroughTheUiCamera) {
    GameObject* panel = OpenPanel();
    auto* button = panel->transform()->Find("OkBtn")->gameObject()->GetComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    app->Step();
    // Under a camera canvas, world units are not pixels, so the position has to be projected
    // before it can serve as a tap point.
    const Vector2 centre = RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), button->transform()->position());
    EXPECT_TRUE(Near(centre, {375, 667 - 200}, 0.05f));
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // Another copy of the template starts without the first copy's listeners.
    GameObject* second = Instantiate(app->resources().LoadTemplate("UI/TestPanel"), canvas->transform());
    // The listener was added to the first instance at run time, so a count of 0 proves that it did
    // not leak into the template.
    EXPECT_EQ(second->transform()->Find("OkBtn")->gameObject()->GetComponent<Button>()->onClick.listenerCount(), 0);
}

TEST_F(TemplateTest, ToggleOfATemplateFlipsOnTap) {
    GameObject* panel = OpenPanel();
    auto* toggle = panel->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>();
    app->Step();
    // This is 200 above the screen centre, where Sound lies. The toggle starts on, so a single tap
    // must turn it off and hide its check mark.
    Tap({375, 667 + 200});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic()->enabled());
}

}  // namespace
}  // namespace engine::testing
