/*
 * Checks game data against a font's glyphs, through the library and through the command line tool.
 * The sources are collected from named folders, each text is searched for characters without a
 * glyph, and the result lists file, line and code point. A Latin font shows the failing case and
 * the game's own font the passing one, on a small fixture and on the shipped data. The last test
 * runs the built tool as a process and looks only at its exit status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/fontcheck/FontCheckRun.h"
#include "devtools/fontcheck/FontCheckSources.h"
#include "devtools/fontcheck/MissingCharacters.h"
#include "devtools/fontcheck/sdl/TtfFontCoverage.h"

namespace {

namespace fs = std::filesystem;

// A Latin font without Chinese characters stands in for a font that lacks some.
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FixtureData() { return std::string(WOODCARVER_SOURCE_DIR) + "/tests/devtools_sdl/fixtures/Data"; }
std::string ShippedData() { return std::string(WOODCARVER_SOURCE_DIR) + "/assets/Data"; }

std::unique_ptr<TtfFontCoverage> OpenFont(const std::string& path) {
    std::string error;
    // An empty path selects the game's own font.
    auto font = path.empty() ? TtfFontCoverage::OpenGameFont(error) : TtfFontCoverage::Open(path, error);
    // A failure here is recorded but does not stop the caller, so each test asserts the pointer
    // again before using it.
    EXPECT_NE(font, nullptr) << error;
    return font;
}

std::vector<std::string> Lines(const FontCheckResult& result) {
    std::vector<std::string> lines;
    for (const auto& problem : result.problems) {
        // Only the file name is kept, so the expected texts do not depend on where the sources
        // lie.
        lines.push_back(fs::path(problem.file).filename().string() + ":" + std::to_string(problem.line) + " " +
                        MissingCharacters::Describe(problem.codePoint));
    }
    return lines;
}

TEST(FontCheckTest, NamesEachMissingCharacterOnceWithItsLine) {
    auto font = OpenFont(kLatinFont);
    ASSERT_NE(font, nullptr);
    const FontCheckResult result = FontCheckRun::Run(FixtureData(), FontCheckSources::AllFolders(), *font);
    // The picture and the .txt file beside the sources hold Chinese bytes too; they are not read.
    EXPECT_EQ(result.filesChecked, 3);
    EXPECT_EQ(Lines(result), (std::vector<std::string>{"1.json:3 U+6728 木", "1.json:3 U+5934 头"}));
    EXPECT_FALSE(result.Passed());
    EXPECT_EQ(result.problems.front().ToString(),
              FixtureData() + "/SPDialog/1.json:3: U+6728 木 is missing from the font");
}

TEST(FontCheckTest, GameFontDrawsTheFixture) {
    auto font = OpenFont("");
    ASSERT_NE(font, nullptr);
    const FontCheckResult result = FontCheckRun::Run(FixtureData(), FontCheckSources::AllFolders(), *font);
    EXPECT_TRUE(result.Passed()) << ::testing::PrintToString(Lines(result));
}

TEST(FontCheckTest, ShippedDataHasNoCharacterMissingFromTheGameFont) {
    auto font = OpenFont("");
    ASSERT_NE(font, nullptr);
    const FontCheckResult result = FontCheckRun::Run(ShippedData(), FontCheckSources::AllFolders(), *font);
    // A wrong folder would yield no files and so no problems; the file count keeps such an empty
    // run from passing.
    EXPECT_GT(result.filesChecked, 100);
    EXPECT_TRUE(result.Passed()) << ::testing::PrintToString(Lines(result));
}

TEST(FontCheckTest, SourcesAreTheJsonFilesOfTheNamedFolders) {
    // The editor's folders give two files where all folders together give the three counted in the
    // first test.
    const auto editor = FontCheckSources::Collect(FixtureData(), FontCheckSources::EditorFolders());
    std::vector<std::string> names;
    for (const auto& file : editor) names.push_back(fs::relative(file, FixtureData()).string());
    EXPECT_EQ(names, (std::vector<std::string>{"SPDialog/1.json", "Table/DocTable.json"}));
    // A folder that does not exist gives an empty list instead of an exception.
    EXPECT_TRUE(FontCheckSources::Collect(FixtureData() + "/missing", FontCheckSources::AllFolders()).empty());
}

TEST(FontCheckTest, ControlCharactersAreNeverMissing) {
    // With no glyph at all, every character that is looked up counts as missing, so those left out
    // of the result were skipped on purpose.
    struct NoGlyphs : FontCoverage {
        bool HasGlyph(char32_t) const override { return false; }
        std::string Name() const override { return "none"; }
    } none;
    const auto missing = MissingCharacters::Find(U"\t\r\na\na", none);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].codePoint, U'a');
    EXPECT_EQ(missing[0].line, 2);
}

int RunTool(const std::string& arguments) {
    const std::string command = std::string(WOODCARVER_BINARY_DIR) + "/tools/font-check " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The raw status packs the exit code with other facts. A tool ended by a signal gives -1,
    // which no expected status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FontCheckToolTest, ExitStatusTellsTheOutcome) {
    if (!fs::exists(std::string(WOODCARVER_BINARY_DIR) + "/tools/font-check")) GTEST_SKIP() << "font-check not built";
    EXPECT_EQ(RunTool("--data " + FixtureData()), 0);
    // Status 1 means the check ran and found missing characters. Status 2 means it could not run:
    // no such data folder, a file that is no font, or an unknown option.
    EXPECT_EQ(RunTool("--data " + FixtureData() + " --font " + kLatinFont), 1);
    EXPECT_EQ(RunTool("--data " + FixtureData() + "/missing"), 2);
    EXPECT_EQ(RunTool("--data " + FixtureData() + " --font " + FixtureData() + "/SPDialog/1.json"), 2);
    EXPECT_EQ(RunTool("--bogus"), 2);
}

}  // namespace
