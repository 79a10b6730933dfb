/*
 * Runs the in-game check for characters that a font lacks against small files in a temporary
 * folder. The fixture puts a text field, a collector and the checker on one object and gives the
 * checker a font that covers ASCII only. Each test writes its files first and then starts the
 * check, which goes on by one chunk per stepped frame. Characters without a glyph end up in the
 * checker's own list and in the collector, which can also save them to a file and load them again.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devtools/fontcheck/CheckMissingWord.h"
#include "devtools/fontcheck/SaveMissingWord.h"
#include "engine/base/LogSink.h"
#include "engine/io/Paths.h"
#include "engine/ui/text/Utf8.h"
#include "framework/FrameworkTest.h"

namespace {

namespace fs = std::filesystem;

// A font with the Latin letters and digits only.
struct LatinOnly : FontCoverage {
    // Covers all of ASCII, so the braces and quotes of the JSON files never count as missing.
    bool HasGlyph(char32_t c) const override { return c < 0x80; }
    std::string Name() const override { return "latin"; }
};

class CheckMissingWordTest : public frameworktest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The process id keeps test processes running side by side from deleting each other's
        // folders.
        root = fs::temp_directory_path() / ("missing-word-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Data/SPDialog");
        fs::create_directories(root / "Data/Table");
        // The path is a process-wide setting, which is why TearDown() clears it again.
        engine::Paths::SetApplicationDataPath(root.string());

        engine::GameObject* holder = engine::GameObject::Create("Checker");
        text = holder->AddComponent<engine::Text>();
        save = holder->AddComponent<SaveMissingWord>();
        check = holder->AddComponent<CheckMissingWord>();
        check->missingWord = text;
        check->SetFont(std::make_shared<LatinOnly>());
    }
    void TearDown() override {
        engine::Paths::SetApplicationDataPath("");
        fs::remove_all(root);
        FrameworkTest::TearDown();
    }

    void Write(const std::string& relative, const std::string& contents) {
        // Binary mode writes the bytes as given, and the temporary stream closes the file at the
        // end of the statement.
        std::ofstream(root / "Data" / relative, std::ios::binary) << contents;
    }

    // Steps until the check ends, recording the length of the text shown each frame.
    std::vector<int> RunCheck() {
        std::vector<int> shown;
        check->CalledByEditor();
        // The limit of 50 frames turns a check that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 50 && check->IsChecking(); ++frame) {
            // The length is taken before the step, so the first entry is the chunk that
            // CalledByEditor() put up itself.
            shown.push_back(engine::Utf8::Length(text->text()));
            Step();
        }
        EXPECT_FALSE(check->IsChecking());
        return shown;
    }

    fs::path root;
    engine::Text* text = nullptr;
    SaveMissingWord* save = nullptr;
    CheckMissingWord* check = nullptr;
};

TEST_F(CheckMissingWordTest, ShowsEachFileInChunksOneChunkPerFrame) {
    Write("SPDialog/1.json", std::string(2500, 'a'));
    Write("Table/T.json", std::string(2000, 'b'));
    engine::LogCapture log;
    // 2500 characters give 1000, 1000 and 500. 2000 is an exact multiple, so its end shows only as
    // a further, empty chunk.
    EXPECT_EQ(RunCheck(), (std::vector<int>{1000, 1000, 500, 1000, 1000, 0}));
    const auto lines = log.Texts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CalledByEditor");
    EXPECT_EQ(lines[1], "start Check File ");
    EXPECT_EQ(lines.back(), "CheckMissing");
    EXPECT_TRUE(log.Contains("Check File 2 500"));
    EXPECT_TRUE(log.Contains("Check File 2 0"));
}

TEST_F(CheckMissingWordTest, HandsMissingCharactersToTheCollector) {
    Write("SPDialog/1.json", "{\"t\": \"木头木\"}");
    Write("Table/T.json", "{\"t\": \"头森\"}");
    RunCheck();
    // Characters are kept once, in the order first seen, across both files: the repeated 木 and the
    // second file's 头 add nothing.
    EXPECT_EQ(check->Found(), U"木头森");
    EXPECT_EQ(save->word, "木头森");
    EXPECT_TRUE(save->IsContains("头"));
}

TEST_F(CheckMissingWordTest, ChunksCountCharactersNotBytes) {
    check->onceCheckCount = 2;
    Write("SPDialog/1.json", "木头森");
    // Three characters take nine bytes in UTF-8; counting bytes would give more chunks and could
    // split a character.
    EXPECT_EQ(RunCheck(), (std::vector<int>{2, 1}));
}

TEST_F(CheckMissingWordTest, SavesAndLoadsTheCollectedCharacters) {
    // Loading before anything was saved gives an empty text.
    EXPECT_EQ(save->Load(), "");
    save->AppenMissingWord("木木头");
    save->AppenMissingWord("头森");
    // Repeats are dropped both within one call and against what earlier calls collected.
    EXPECT_EQ(save->word, "木头森");
    ASSERT_TRUE(save->Save());
    EXPECT_TRUE(fs::exists(root / "RawRes/Font&Word/MissingWord.txt"));
    EXPECT_EQ(save->Load(), "木头森");
    EXPECT_EQ(SaveMissingWord::Instance(), save);
}

}  // namespace
