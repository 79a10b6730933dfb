// Which font the window picks: a CJK-capable family before anything else,
// its regular face before bold or mono ones, and a clear message when there
// is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/FontLocator.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds a small font tree on disk for each test and checks which path the locator picks. The
// files hold only the word "font", so the choices rest on paths and names rather than on real font
// data. Search looks in the folders it is given, while Find without a usable explicit file may
// return whatever is installed.
class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(WOODCARVER_BINARY_DIR) / "font-locator-test" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was cut short may have left files here, and a stale font could change the
        // choice.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code these calls report failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        // Other cases may still be using the shared parent when tests run in parallel; it goes once empty.
        fs::remove(folder_.parent_path(), ignored);
    }

    fs::path Touch(const std::string& relative) {
        const fs::path file = folder_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "font";
        return file;
    }

    fs::path folder_;
};

TEST_F(FontLocatorTest, SearchPrefersARegularCjkSansFace) {
    Touch("truetype/dejavu/DejaVuSans.ttf");
    Touch("opentype/noto/NotoSansCJK-Bold.ttc");
    Touch("opentype/noto/NotoSerifCJK-Regular.ttc");
    Touch("opentype/noto/NotoSansMonoCJKsc-Regular.otf");
    const fs::path regular = Touch("opentype/noto/NotoSansCJK-Regular.ttc");
    const auto found = FontLocator::Search({folder_});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->regular, regular);
    EXPECT_EQ(found->bold, folder_ / "opentype/noto/NotoSansCJK-Bold.ttc");
}

TEST_F(FontLocatorTest, OtherChineseFamiliesAreFoundWhenNotoIsMissing) {
    Touch("truetype/dejavu/DejaVuSans.ttf");
    const fs::path wqy = Touch("truetype/wqy/wqy-microhei.ttc");
    // The first folder does not exist; it has to be passed over without ending the search.
    const auto found = FontLocator::Search({folder_ / "missing", folder_});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->regular, wqy);
    EXPECT_TRUE(found->bold.empty());
}

TEST_F(FontLocatorTest, LatinOnlyFontsAreNotEnough) {
    Touch("truetype/dejavu/DejaVuSans.ttf");
    Touch("truetype/liberation/LiberationSans-Regular.ttf");
    EXPECT_FALSE(FontLocator::Search({folder_}));
}

TEST_F(FontLocatorTest, AnExplicitFontIsTakenAsItStands) {
    const fs::path mine = Touch("MyFont-Regular.ttf");
    std::string error;
    const auto found = FontLocator::Find(mine, error);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->regular, mine);
    EXPECT_TRUE(error.empty());
}

TEST_F(FontLocatorTest, AMissingExplicitFontFallsBackAndSaysSo) {
    std::string error;
    const auto found = FontLocator::Find(folder_ / "Nope.ttf", error);
    EXPECT_NE(error.find("Nope.ttf does not exist"), std::string::npos) << error;
    // Whether a fallback exists depends on the machine, so both outcomes are allowed. The message
    // is set even when a font is found, so a filled error alone does not mean failure.
    if (found) {
        EXPECT_NE(found->regular, folder_ / "Nope.ttf");
    }
}

}  // namespace
}  // namespace engine
