/*
 * Loads object templates from resource files and checks how they differ from the placed objects
 * made from them. LoadTemplate parses a file into a hierarchy that belongs to no scene and stays
 * asleep; Instantiate copies that hierarchy into the active scene, points internal references at
 * the copy and wakes its active parts. Recorder components write life-cycle calls to the journal,
 * and Linker components carry the values and references to compare. Repeated loads of a path give
 * the same template, so changes to a copy must not reach it.
 */
#include "CoreTestSupport.h"

#include "engine/core/data/Resources.h"
#include "engine/core/object/Layers.h"

namespace engine::testing {
namespace {

class TemplateTest : public CoreTest {};

TEST_F(TemplateTest, LoadedTemplateIsNotPlacedAndGetsNoLifeCycle) {
    GameObject* panel = app->resources().LoadTemplate("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsTemplate());
    EXPECT_EQ(panel->scene(), nullptr);
    EXPECT_TRUE(panel->transform()->Find("Body/Icon")->gameObject()->IsTemplate());
    // The second load returns the very same object, so every user of this path shares one
    // template.
    EXPECT_EQ(app->resources().LoadTemplate("UI/Panel"), panel);
    // A whole frame passes before the journal is read, so a delayed Start or Update would show up
    // as well as an immediate Awake.
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(TemplateTest, FieldsAreRead) {
    auto* linker = app->resources().LoadTemplate("UI/Panel")->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->speed, 7);
    EXPECT_FLOAT_EQ(linker->ratio, 0.25f);
    EXPECT_EQ(linker->title, "Hello");
    EXPECT_EQ(linker->offset, (Vector3{4, 5, 0}));
    EXPECT_FLOAT_EQ(linker->tint.r, 1.0f);
    // The alpha is an 8-bit channel value scaled to the range 0 to 1: 128 / 255 is about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(linker->tint.a, 128.0f / 255.0f, 1e-6);
    GameObject* panel = linker->gameObject();
    EXPECT_EQ(panel->layer(), Layers::NameToLayer("UI"));
    EXPECT_EQ(panel->tag(), "Panel");
    EXPECT_EQ(panel->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(panel->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TemplateTest, InstanceReferencesPointIntoTheCopy) {
    GameObject* templ = app->resources().LoadTemplate("UI/Panel");
    GameObject* instance = Instantiate(templ);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsTemplate());
    EXPECT_EQ(instance->name(), "Panel(Clone)");
    EXPECT_EQ(instance->scene(), app->sceneManager().GetActiveScene());

    auto* linker = instance->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // References to objects or components inside the template are moved to their counterparts in
    // the copy. Left alone, they would make the instance act on the shared template.
    EXPECT_EQ(linker->target.Get(), instance->transform()->Find("Body/Icon")->gameObject());
    EXPECT_EQ(linker->recorder.Get(), instance->transform()->Find("Body")->gameObject()->GetComponent<Recorder>());
    ASSERT_EQ(linker->items.size(), 3u);
    EXPECT_EQ(linker->items[0].Get(), instance->transform()->Find("Body")->gameObject());
    EXPECT_EQ(linker->items[1].Get(), instance);
    // An empty entry keeps its place in the list, so the size stays 3 and later positions would
    // not shift.
    EXPECT_FALSE(linker->items[2]);
    // A reference to another template stays on that template.
    ASSERT_TRUE(linker->cellTemplate);
    EXPECT_TRUE(linker->cellTemplate->IsTemplate());
    EXPECT_EQ(linker->cellTemplate.Get(), app->resources().LoadTemplate("UI/Cell"));
    EXPECT_EQ(linker->speed, 7);
}

TEST_F(TemplateTest, InstanceWakesItsActivePartsOnly) {
    Instantiate(app->resources().LoadTemplate("UI/Panel"));
    // No Step is needed: waking happens inside Instantiate. Each component gets Awake and OnEnable
    // together, and the parent's component comes before the child's.
    EXPECT_EQ(TakeJournal(), (Lines{"panel.Awake", "panel.OnEnable", "body.Awake", "body.OnEnable"}));
}

TEST_F(TemplateTest, InactiveTemplateWakesAtFirstActivation) {
    GameObject* instance = Instantiate(app->resources().LoadTemplate("UI/Hidden"));
    Step();
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(instance->activeSelf());
    // A copy of an inactive template stays inactive through a full frame. The first activation
    // wakes the whole branch before SetActive returns, parent first.
    instance->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"hidden.Awake", "hidden.OnEnable", "part.Awake", "part.OnEnable"}));
    // The template itself is untouched by its copy's activation.
    EXPECT_FALSE(app->resources().LoadTemplate("UI/Hidden")->activeSelf());
}

TEST_F(TemplateTest, InstantiateUnderAParentKeepsLocalValues) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({10, 0, 0});
    GameObject* instance = Instantiate(app->resources().LoadTemplate("UI/Panel"), holder->transform());
    EXPECT_EQ(instance->parent(), holder);
    EXPECT_EQ(instance->transform()->localPosition(), (Vector3{1, 2, 3}));
    // The copy keeps its local (1, 2, 3) and the holder adds its offset on x: 10 + 1 = 11. The
    // holder has no rotation or scale of its own to change the rest.
    EXPECT_EQ(instance->transform()->position(), (Vector3{11, 2, 3}));
}

// The rule for references is the same as for templates: what lies inside the copied hierarchy is
// retargeted, what lies outside is shared. So items {inner, outside} becomes {copied inner,
// outside}.
TEST_F(TemplateTest, CopyOfAPlacedObjectRetargetsVisitedReferences) {
    GameObject* original = GameObject::Create("Original");
    GameObject* inner = GameObject::Create("Inner", original->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto* linker = original->AddComponent<Linker>();
    linker->handPicked = inner->transform();
    linker->target = outside;
    linker->items = {inner, outside};

    GameObject* copy = Instantiate(original);
    auto* copied = copy->GetComponent<Linker>();
    GameObject* copiedInner = copy->transform()->Find("Inner")->gameObject();
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copied->handPicked.Get(), copiedInner->transform());
    EXPECT_EQ(copied->items[0].Get(), copiedInner);
    EXPECT_EQ(copied->items[1].Get(), outside);
    EXPECT_EQ(copied->target.Get(), outside);
}

TEST_F(TemplateTest, UnknownComponentTypeIsLoggedAndSkipped) {
    LogCapture log;
    GameObject* odd = app->resources().LoadTemplate("UI/Unknown");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(log.Contains("Unknown component type 'NoSuchThing'"));
    EXPECT_NE(odd->GetComponent<Recorder>(), nullptr);
    // The two components are the transform and the Recorder. One unknown entry costs only itself,
    // not the components beside it or the object.
    EXPECT_EQ(odd->components().size(), 2u);
}

// Each failure gives null and a message naming its cause: unreadable JSON, a wrong shape or an
// absent file. A path that climbs out with ".." is reported as not found, too.
TEST_F(TemplateTest, BadFilesAreLoggedAndGiveNoObject) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& c : {Case{"UI/Broken", "not valid JSON"}, Case{"UI/WrongShape", "\"children\" of the root is not a list"},
                          Case{"UI/Missing", "Resource not found: UI/Missing"}, Case{"../CoreTestSupport", "Resource not found"}}) {
        // Made anew for each case, so that a message from an earlier one can't satisfy this one's
        // check.
        LogCapture log;
        EXPECT_EQ(app->resources().LoadTemplate(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.expected)) << c.path;
    }
}

TEST_F(TemplateTest, TextResourcesAreFoundWithoutTheirExtension) {
    const auto text = app->resources().LoadText("UI/Cell");
    ASSERT_TRUE(text.has_value());
    // The text comes back raw, with the quotes of the JSON still in it, from the same path that
    // LoadTemplate takes.
    EXPECT_NE(text->find("\"Cell\""), std::string::npos);
}

TEST_F(TemplateTest, TemplatesCannotBeDestroyed) {
    LogCapture log;
    GameObject* cell = app->resources().LoadTemplate("UI/Cell");
    Destroy(cell);
    // Destroy may act later than the call, so a frame has to pass before the survival of the
    // template means anything.
    Step();
    EXPECT_TRUE(cell->IsAlive());
    EXPECT_TRUE(log.Contains("Destroying a template is not allowed"));
}

TEST_F(TemplateTest, ComponentsByRegisteredName) {
    GameObject* object = GameObject::Create("A");
    EXPECT_NE(object->AddComponent("Recorder"), nullptr);
    // Lookup by name and lookup by type must agree on one component. The name used here is the
    // short one, without the namespace; the full name carries it.
    EXPECT_EQ(object->GetComponentByTypeName("Recorder"), object->GetComponent<Recorder>());
    LogCapture log;
    EXPECT_EQ(object->AddComponent("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Unknown component type: Nope"));
    EXPECT_EQ(object->GetComponent<Recorder>()->type().shortName, "Recorder");
    EXPECT_EQ(object->GetComponent<Recorder>()->type().fullName, "engine::testing::Recorder");
}

}  // namespace
}  // namespace engine::testing
