// The open fonts behind texts: the simplified Chinese face of a collection is
// the one used, a missing font file is a clear error, and rendered lines do
// not pile up when texts change every frame.
#include <SDL_ttf.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/FontLocator.h"
#include "engine/render/TextTextureCache.h"
#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

// Opens the fonts this machine offers and checks both the library that hands out faces by size and
// style and the cache that keeps rendered lines from frame to frame. Each test starts with a
// library built from the files the locator finds, opened with an SDL session. The library is
// released before the base class gives up its own session, so teardown runs in the reverse order
// of setup.
class FontLibraryTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        auto files = FontLocator::Find({}, error);
        ASSERT_TRUE(files) << error;
        fonts = FontLibrary::Open(*files, SdlSession::Acquire(error), error);
        ASSERT_TRUE(fonts) << error;
    }
    void TearDown() override {
        fonts.reset();
        RenderTest::TearDown();
    }
    std::shared_ptr<FontLibrary> fonts;
};

TEST_F(FontLibraryTest, CollectionsShowTheirSimplifiedChineseFace) {
    if (fonts->files().regular != FontLocator::kPreferredFont) GTEST_SKIP() << "Noto Sans CJK is not installed here";
    EXPECT_EQ(fonts->familyName(), "Noto Sans CJK SC");
    // An index above 0 means the chosen face is not simply the collection's first one.
    EXPECT_GT(fonts->faceIndex(), 0);
    EXPECT_FALSE(fonts->files().bold.empty());
    TTF_Font* bold = fonts->Get(20, FontStyle::Bold, false);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(bold), "Noto Sans CJK SC");
    EXPECT_STREQ(TTF_FontFaceStyleName(bold), "Bold");
}

TEST_F(FontLibraryTest, AFileThatIsNoFontIsAnError) {
    std::string error;
    const FontFiles notAFont{std::string(WOODCARVER_SOURCE_DIR) + "/tests/engine/render/fixtures/Textures/broken.png", {}};
    EXPECT_FALSE(FontLibrary::Open(notAFont, SdlSession::Acquire(error), error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

TEST_F(FontLibraryTest, LinesNotDrawnForAWhileAreDropped) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner block ends the cache's life before the renderer it was given is destroyed
        // below.
        TextTextureCache cache(renderer);
        TTF_Font* font = fonts->Get(16, FontStyle::Normal, false);
        // A typewriter: a longer line every frame, and one line that stays.
        std::string typed;
        for (int frame = 0; frame < 200; ++frame) {
            typed += "字";
            ASSERT_NE(cache.Get(font, 16, FontStyle::Normal, false, typed), nullptr);
            ASSERT_NE(cache.Get(font, 16, FontStyle::Normal, false, "Title"), nullptr);
            cache.EndFrame();
        }
        // The loop asks for 201 different lines, 200 typed ones and the title. What may remain is
        // the title plus the typed lines of about the last kKeepFrames + 1 frames, hence the 2.
        EXPECT_LE(cache.size(), TextTextureCache::kKeepFrames + 2);
        // One frame more than kKeepFrames with only the title asked for, so even the last typed
        // line is old enough to go.
        for (std::uint64_t frame = 0; frame <= TextTextureCache::kKeepFrames; ++frame) {
            cache.Get(font, 16, FontStyle::Normal, false, "Title");
            cache.EndFrame();
        }
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.Get(font, 16, FontStyle::Normal, false, ""), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace engine::testing
