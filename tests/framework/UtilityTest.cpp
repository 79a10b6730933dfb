/*
 * Tests the small helpers used around the UI code. The first group needs no running app: it checks
 * JSON text, string tails, colour parsing and the calling of optional functions. The
 * UGUIHelperTest cases run on the panel fixture, because they build objects, parent them, wire
 * listeners and load templates. The last case leaves the fixture's own resources and loads the
 * real UI templates, reading the log for broken references.
 */
#include <gtest/gtest.h>

#include "PanelTestBase.h"
#include "engine/ui/graphics/Image.h"
#include "engine/json/Record.h"
#include "framework/res/SerializeHelper.h"
#include "framework/util/ColorExtension.h"
#include "framework/util/FuncOrActionOrEventExtension.h"
#include "framework/util/GameObjectExtension.h"
#include "framework/util/GraphicExtension.h"
#include "framework/util/StringExtention.h"
#include "framework/util/TransformExtension.h"
#include "framework/util/UGUIHelper.h"

namespace frameworktest {
namespace {

struct Report {
    std::string uid;
    bool had_data = false;
};
// The fields are written in the order listed here, which the test checks by looking for uid before
// had_data.
ENGINE_JSON_RECORD(Report, uid, had_data)

TEST(SerializeHelperTest, WritesRecordsAsIndentedJson) {
    const std::string text = SerializeHelper::ToJson(Report{"42", true});
    // The line break and four spaces are part of the match, so compact output would fail even with
    // the right values.
    EXPECT_NE(text.find("\n    \"uid\": \"42\""), std::string::npos) << text;
    EXPECT_LT(text.find("uid"), text.find("had_data"));
}

TEST(StringExtentionTest, FindsThePartAfterTheLastMark) {
    struct Row {
        const char* text;
        const char* mark;
        const char* after;
    };
    // The tail starts after the last mark, counting the mark's full length: in the first row the
    // last "::" is at index 13, so the result begins at 15. Text without the mark comes back
    // whole, and a mark at the very end gives an empty string.
    const Row rows[] = {{"game::screens::MainPanel", "::", "MainPanel"},
                        {"MainPanel", "::", "MainPanel"},
                        {"Resources/UI/MessageBox", "/", "MessageBox"},
                        {"ends/", "/", ""},
                        {"a.b.c", ".", "c"},
                        {"", "/", ""}};
    for (const Row& row : rows) EXPECT_EQ(StringExtention::FindLastIndexOfAfter(row.text, row.mark), row.after);
    EXPECT_TRUE(StringExtention::IsNullOrEmpty(""));
    EXPECT_TRUE(StringExtention::IsNotNullAndEmpty("x"));
}

TEST(ColorExtensionTest, ParsesHtmlColoursAndFallsBackToBlack) {
    // The last two hex digits are the alpha: 80 is 128, so the expected value is 128/255, about
    // 0.5.
    EXPECT_EQ(ColorExtension::HtmlStringToColor("#FF000080"), engine::Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(ColorExtension::HtmlStringToColor("not a colour"), engine::Color::Black());
    EXPECT_EQ(UGUIExtension::AlphaZero(engine::Color(0.2f, 0.4f, 0.6f, 1.0f)), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST(InvokeGracefullyTest, RunsOnlyWhatIsSet) {
    int runs = 0;
    std::function<void()> none;
    std::function<void()> some = [&] { ++runs; };
    std::function<void(int)> withArgument = [&](int by) { runs += by; };
    // Calling an empty std::function directly would throw, so the helper tests it first and
    // reports false. The total of 6 is 1 from the plain call plus 5 from the one with an argument.
    EXPECT_FALSE(FuncOrActionOrEventExtension::InvokeGracefully(none));
    EXPECT_TRUE(FuncOrActionOrEventExtension::InvokeGracefully(some));
    EXPECT_TRUE(FuncOrActionOrEventExtension::InvokeGracefully(withArgument, 5));
    EXPECT_EQ(runs, 6);
}

class UGUIHelperTest : public PanelTest {};

TEST_F(UGUIHelperTest, ParentsWithAResetLocalTransform) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* child = engine::GameObject::Create("Child");
    // Position, scale and rotation all start away from their defaults, so a SetParent that kept
    // one of them would be noticed.
    child->transform()->SetLocalPosition({3, 4, 5});
    child->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(UGUIHelper::SetParent(child->transform(), parent->transform()), child->transform());
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3::Zero());
    EXPECT_EQ(child->transform()->localScale(), engine::Vector3::One());
    EXPECT_EQ(child->transform()->localRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(UGUIHelper::SetParent(nullptr, parent->transform()), nullptr);

    engine::Transform* made = UGUIHelper::AddChild(parent->transform(), "UI/TabView");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent->transform());
    // An unknown template path gives null, not an empty child.
    EXPECT_EQ(UGUIHelper::AddChild(parent->transform(), "UI/NoSuchThing"), nullptr);
}

TEST_F(UGUIHelperTest, WiringTwiceLeavesOneListener) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Btn");
    auto* button = object->AddComponent<engine::Button>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    struct Owner {
        int clicks = 0;
        int changes = 0;
        void OnClick() { ++clicks; }
        void OnChanged(bool) { ++changes; }
    } owner;
    // A bound listener can be matched again by RemoveListener later, which a bare lambda held in a
    // std::function would not allow.
    const auto click = engine::Button::ClickListener::Bind(&owner, &Owner::OnClick);
    UGUIHelper::AddOnClickEvent(button, click);
    UGUIHelper::AddOnClickEvent(button, click);
    UGUIHelper::AddOnValueChanged(toggle, engine::Toggle::ValueListener::Bind(&owner, &Owner::OnChanged));
    // Binds anew instead of reusing a variable, so wiring once must also hold for listeners built
    // separately from the same target.
    UGUIHelper::AddOnValueChanged(toggle, engine::Toggle::ValueListener::Bind(&owner, &Owner::OnChanged));
    button->Press();
    // Flips the current value so there is a real change to report, whatever state the toggle
    // started in.
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(owner.clicks, 1);
    EXPECT_EQ(owner.changes, 1);

    UGUIHelper::RemoveListener(button, click);
    UGUIHelper::RemoveListener(nullptr, click);
    button->Press();
    EXPECT_EQ(owner.clicks, 1);
    // Wires the button again so that RemoveAllListener has something to remove; otherwise the
    // count would already be 0.
    UGUIHelper::AddOnClickEvent(button, click);
    UGUIHelper::RemoveAllListener(button);
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    EXPECT_EQ(UGUIHelper::GetOrAddComponent<engine::Button>(object), button);
}

TEST_F(UGUIHelperTest, ExtensionsReturnWhatTheyWereGiven) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Thing");
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor({0.5f, 0.25f, 1.0f, 1.0f});
    // The helpers hand back the pointer they were given so calls can be chained. They accept a
    // component as well as an object: hiding the image deactivates the whole object it sits on.
    EXPECT_EQ(GraphicExtension::ColorAlpha(image, 0.3f), image);
    EXPECT_EQ(image->color(), engine::Color(0.5f, 0.25f, 1.0f, 0.3f));
    EXPECT_EQ(GameObjectExtension::Hide(image), image);
    EXPECT_FALSE(object->activeSelf());
    GameObjectExtension::Show(object);
    EXPECT_TRUE(object->activeSelf());
    GameObjectExtension::Layer(object, "UI");
    EXPECT_EQ(object->layer(), 5);
    // An unknown layer name leaves the layer as it was, at 5.
    GameObjectExtension::Layer(object, "No Such Layer");
    EXPECT_EQ(object->layer(), 5);
    TransformExtension::LocalPositionY(image, 12.0f);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 12.0f);
    TransformExtension::LocalPositionIdentity(image);
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3::Zero());
}

TEST_F(UGUIHelperTest, TheShippedTemplatesResolveEveryReference) {
    app->resources().SetRoot(AssetRoot());
    for (const char* path : {"UIRoot", "UI/MessageBox", "UI/MessageTips"}) {
        // A new capture for each path ties a logged problem to its own template. A non-null result
        // alone would not reveal an unresolved reference, so warnings and errors fail the case as
        // well.
        engine::LogCapture log;
        EXPECT_NE(app->resources().LoadTemplate(path), nullptr) << path;
        for (const auto& line : log.Lines()) {
            EXPECT_NE(line.severity, engine::LogSeverity::Warning) << path << ": " << line.text;
            EXPECT_NE(line.severity, engine::LogSeverity::Error) << path << ": " << line.text;
        }
    }
}

}  // namespace
}  // namespace frameworktest
