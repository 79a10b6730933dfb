#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/scene3d/assets/AssetLibrary.h"

namespace engine::testing {
namespace {

class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationSettings settings;
        // The macro must come from the build as a string literal; wrapping it in std::string makes
        // the + a concatenation.
        settings.resourceRoot = std::string(WOODCARVER_SOURCE_DIR) + "/tests/engine/scene3d/fixtures";
        app = std::make_unique<Application>(std::move(settings));
    }
    AssetLibrary& library() { return AssetLibrary::For(*app); }
    std::unique_ptr<Application> app;
};

TEST_F(AssetLibraryTest, SpritesFromPicturesOrDescriptions) {
    SpritePtr bg = library().LoadSprite("Textures/bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->name, "bg");
    EXPECT_EQ(bg->size(), (Vector2{20, 10}));
    EXPECT_FALSE(bg->IsPlaceholder());
    // Compares pointers: a second load has to return the same object, not an equal copy.
    EXPECT_EQ(library().LoadSprite("Textures/bg"), bg);

    SpritePtr perfume = library().LoadSprite("Textures/Atlas/Icons/perfume");
    ASSERT_NE(perfume, nullptr);
    EXPECT_EQ(perfume->size(), (Vector2{40, 40}));
    EXPECT_EQ(perfume->pivot, (Vector2{0, 1}));
    EXPECT_EQ(perfume->border, (Vector4{1, 2, 3, 4}));
    // The sprite's name and its picture differ, so several descriptions can share one image.
    EXPECT_EQ(perfume->picture, "Textures/Atlas/Icons/wood.png");
    EXPECT_FALSE(perfume->IsPlaceholder());

    TexturePtr texture = library().LoadTexture("Textures/bg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 20);
}

TEST_F(AssetLibraryTest, MissingOrBrokenFilesGiveNothingOrAPlaceholder) {
    // Must exist before the loads, or their messages would be missed.
    LogCapture log;
    EXPECT_EQ(library().LoadSprite("Textures/none"), nullptr);
    EXPECT_TRUE(log.Contains("No sprite at Textures/none"));
    EXPECT_EQ(library().LoadSprite("Textures/broken"), nullptr);
    // A path that climbs out of the resource root yields null like a missing one.
    EXPECT_EQ(library().LoadSprite("../escape"), nullptr);
    SpritePtr odd = library().LoadSprite("Textures/notapng");
    ASSERT_NE(odd, nullptr);  // a picture whose size cannot be read keeps the default size
    EXPECT_EQ(odd->size(), (Vector2{100, 100}));
    SpritePtr placeholder = library().LoadSpriteOrPlaceholder("Textures/Texture_EN/banner");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->IsPlaceholder());
    EXPECT_EQ(placeholder->name, "banner");
    EXPECT_TRUE(library().LoadTextureOrPlaceholder("Textures/none")->IsPlaceholder());
    EXPECT_EQ(library().LoadAtlas("Textures/Atlas/Missing"), nullptr);
}

TEST_F(AssetLibraryTest, AtlasesAreNamedSpriteLists) {
    LogCapture log;
    SpriteAtlasPtr common = library().LoadAtlas("Textures/Atlas/Common");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->name, "Common");
    // Stops the test before the lookups below, whose results are dereferenced without a null
    // check.
    ASSERT_EQ(common->sprites.size(), 3u);
    EXPECT_EQ(common->GetSprite("coin")->width, 30);  // the first of two with one name
    EXPECT_TRUE(common->GetSprite("coin")->IsPlaceholder());
    EXPECT_EQ(common->GetSprite("wood")->size(), (Vector2{64, 32}));
    EXPECT_EQ(common->GetSprite("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("skipped"));

    SpriteAtlasPtr folder = library().LoadAtlas("Textures/Atlas/Icons");
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->sprites.size(), 2u);
    // The folder's sprites are expected in name order, so this index must not depend on how the
    // file system lists them.
    EXPECT_EQ(folder->sprites[0]->name, "perfume");
    EXPECT_EQ(folder->sprites[1]->name, "wood");
}

}  // namespace
}  // namespace engine::testing
