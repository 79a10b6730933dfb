/*
 * Checks the two components that swap a picture by language, one for UI images and one for scene
 * sprites. Each test sets the language hook, builds an object with a list of pictures, and steps
 * the application once so the component applies its choice. The list is indexed by language, with
 * Japanese (3) falling back to entry 0. The two differ on a missing picture: the UI image may be
 * disabled, while the scene renderer stays enabled and shows nothing.
 */
#include <string>
#include <vector>

#include "engine/core/data/Resources.h"
#include "engine/scene3d/render/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "framework/localisation/LocalizationImage.h"
#include "framework/localisation/LocalizationTex.h"
#include "framework_localisation/LocalisationTest.h"

namespace localisationtest {
namespace {

// The three differ in size as well as name, so a native size of 200, 210 or 220 wide also tells
// which picture was applied. The tests compare the pointers, so these same objects have to come
// back.
const engine::SpritePtr kEnglish = engine::Sprite::Placeholder("en", 200, 100);
const engine::SpritePtr kSimplified = engine::Sprite::Placeholder("cn", 210, 110);
const engine::SpritePtr kTraditional = engine::Sprite::Placeholder("hk", 220, 120);
const std::vector<engine::SpritePtr> kAllThree{kEnglish, kSimplified, kTraditional};

struct PictureCase {
    const char* label;
    int language;
    std::vector<engine::SpritePtr> textures;
    engine::SpritePtr shown;
    // Read by the UI image test; the scene sprite test expects its renderer to be enabled in every
    // case.
    bool imageEnabled;
};

class LocalizedPictureTest : public LocalisationTest {
protected:
    // The object is active from the start, so the list is filled in after the component is added.
    // The picture is expected after the next application step, not on return.
    engine::Image* ImageWith(const std::vector<engine::SpritePtr>& textures) {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Picture");
        auto* image = object->AddComponent<engine::Image>();
        object->AddComponent<LocalizationImage>()->textures = textures;
        return image;
    }
    engine::SpriteRenderer* RendererWith(const std::vector<engine::SpritePtr>& textures) {
        engine::GameObject* object = engine::GameObject::Create("ScenePicture");
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        // Starts with a picture of its own, so a null sprite afterwards proves that the component
        // cleared it.
        renderer->SetSprite(engine::Sprite::Placeholder("before"));
        object->AddComponent<LocalizationTex>()->textures = textures;
        return renderer;
    }
};

TEST_F(LocalizedPictureTest, ImageShowsThePictureOfTheLanguageAtItsNativeSize) {
    // The last three rows separate kinds of absence. With language 2, a null third entry and a
    // list of one entry both disable the image; an entirely empty list leaves it enabled with no
    // sprite.
    const PictureCase cases[] = {
        {"English", 0, kAllThree, kEnglish, true},
        {"simplified Chinese", 1, kAllThree, kSimplified, true},
        {"traditional Chinese", 2, kAllThree, kTraditional, true},
        {"Japanese takes the English entry", 3, kAllThree, kEnglish, true},
        {"an empty entry disables the image", 2, {kEnglish, kSimplified, nullptr}, nullptr, false},
        {"a list shorter than the language index disables the image", 2, {kEnglish}, nullptr, false},
        {"no list at all shows nothing", 3, {}, nullptr, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetLanguage(c.language);
        engine::Image* image = ImageWith(c.textures);
        app->Step();
        EXPECT_EQ(image->sprite(), c.shown);
        EXPECT_EQ(image->enabled(), c.imageEnabled);
        // Without a picture there is no native size to compare, so the size is left unchecked.
        if (c.shown) {
            EXPECT_EQ(image->rectTransform()->sizeDelta().x, c.shown->width);
            EXPECT_EQ(image->rectTransform()->sizeDelta().y, c.shown->height);
        }
        // Removed at once so that pictures of earlier cases are not still alive when the language
        // changes for the next one.
        engine::DestroyImmediate(image->gameObject());
    }
}

TEST_F(LocalizedPictureTest, RefreshAfterALanguageChangeSetsThePictureButLeavesTheImageDisabled) {
    SetLanguage(2);
    engine::Image* image = ImageWith({kEnglish, kSimplified, nullptr});
    app->Step();
    ASSERT_FALSE(image->enabled());

    SetLanguage(0);
    // The refresh picks entry 0 and resizes to its 200 width, but does not turn the image back on;
    // code that relies on a refresh after an empty entry has to enable the image itself.
    image->GetComponent<LocalizationImage>()->RefreshSprite();
    EXPECT_EQ(image->sprite(), kEnglish);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->rectTransform()->sizeDelta().x, 200.0f);
}

TEST_F(LocalizedPictureTest, ObjectWithoutAnImageIsLeftAlone) {
    SetLanguage(1);
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("NoImage");
    auto* picture = object->AddComponent<LocalizationImage>();
    picture->textures = kAllThree;
    app->Step();
    // Both the step and the explicit refresh have to cope with the missing image, and the
    // component's reference stays null.
    picture->RefreshSprite();
    EXPECT_EQ(picture->sr.Get(), nullptr);
}

TEST_F(LocalizedPictureTest, SceneSpriteFollowsTheLanguageWithoutTheEmptyEntryTest) {
    // Same inputs as the UI test for the first five rows, but absence here means a null sprite on
    // an enabled renderer. In the short list, language 1 already points past the single entry.
    const PictureCase cases[] = {
        {"English", 0, kAllThree, kEnglish, true},
        {"simplified Chinese", 1, kAllThree, kSimplified, true},
        {"traditional Chinese", 2, kAllThree, kTraditional, true},
        {"Japanese takes the English entry", 3, kAllThree, kEnglish, true},
        {"an empty entry shows nothing", 2, {kEnglish, kSimplified, nullptr}, nullptr, true},
        {"a short list shows nothing", 1, {kEnglish}, nullptr, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetLanguage(c.language);
        engine::SpriteRenderer* renderer = RendererWith(c.textures);
        app->Step();
        EXPECT_EQ(renderer->sprite(), c.shown);
        EXPECT_TRUE(renderer->enabled());
        engine::DestroyImmediate(renderer->gameObject());
    }
}

TEST_F(LocalizedPictureTest, SceneSpriteRefreshesToTheNewLanguage) {
    SetLanguage(0);
    engine::SpriteRenderer* renderer = RendererWith(kAllThree);
    app->Step();
    ASSERT_EQ(renderer->sprite(), kEnglish);
    SetLanguage(2);
    // Changing the hook alone is not what updates the sprite here; the test asks for the refresh,
    // and no further step is needed before the new picture shows.
    renderer->GetComponent<LocalizationTex>()->RefreshSprite();
    EXPECT_EQ(renderer->sprite(), kTraditional);
}

// Covers the three forms a list entry can take in a template: a path string, an atlas with a
// sprite name, and null. They sit at indices 0, 1 and 2, so stepping through the languages reads
// each form once.
TEST_F(LocalizedPictureTest, TemplateEntriesArePathsAtlasSpritesOrEmpty) {
    app->resources().AddTemplate("UI/LocalizedLogo", R"({
        "name": "Logo",
        "components": [
            {"type": "RectTransform", "fields": {}},
            {"type": "Image", "fields": {}},
            {"type": "LocalizationImage", "fields": {"textures": [
                "Textures/Lang/en",
                {"atlas": "Textures/Atlas/Common", "name": "icon_wood"},
                null]}}
        ]})");
    // Language 1 resolves the atlas entry to a sprite 64 wide. The width of 0 in the last row is a
    // filler, since a null name skips the size check.
    const struct {
        int language;
        const char* spriteName;
        float width;
        bool enabled;
    } cases[] = {{0, "en", 200, true}, {1, "icon_wood", 64, true}, {2, nullptr, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguage(c.language);
        engine::GameObject* logo = engine::Instantiate(app->resources().LoadTemplate("UI/LocalizedLogo"));
        ASSERT_NE(logo, nullptr);
        app->Step();
        auto* image = logo->GetComponent<engine::Image>();
        EXPECT_EQ(image->enabled(), c.enabled);
        if (c.spriteName) {
            ASSERT_NE(image->sprite(), nullptr);
            EXPECT_EQ(image->sprite()->name, c.spriteName);
            EXPECT_EQ(image->rectTransform()->sizeDelta().x, c.width);
        } else {
            EXPECT_EQ(image->sprite(), nullptr);
        }
        engine::DestroyImmediate(logo);
    }
}

}  // namespace
}  // namespace localisationtest
