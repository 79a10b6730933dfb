// The loader reads the packed form that the pipeline writes, and refuses
// anything else with a clear error and no record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/CoreTestSupport.h"
#include "core/tables/FileUtility.h"
#include "core/tables/rows/ConstData.h"
#include "core/tables/rows/Doc.h"
#include "engine/base/LogSink.h"
#include "engine/crypto/NativeCode.h"

namespace {

// Tests that do not call Serve() read the fixture tables through the reader that the base fixture
// leaves in place.
class FileUtilityTest : public CoreTest {
protected:
    // Resources served from memory, so each case sees exactly one text.
    void Serve(std::map<std::string, std::string> resources) {
        // Replaces the earlier set completely, so a resource from a previous case cannot be found
        // again.
        resources_ = std::move(resources);
        FileUtility::SetResourceReader([this](std::string_view path) -> std::optional<std::string> {
            // The map is keyed by std::string without a transparent comparison, so the view needs
            // a copy for the lookup.
            const auto it = resources_.find(std::string(path));
            // No value means that the resource does not exist, which is distinct from one that
            // exists with an empty text.
            if (it == resources_.end()) return std::nullopt;
            return it->second;
        });
    }

private:
    std::map<std::string, std::string> resources_;
};

}  // namespace

TEST_F(FileUtilityTest, LoadsAPackedFixtureTableAndLogsTheConversion) {
    engine::LogCapture log;
    const auto table = FileUtility::LoadJson<DocTable>("Data/Table/DocTable");
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->TableData.empty());
    EXPECT_EQ(table->TableData[0].id, 1);
    EXPECT_EQ(table->TableData[0].content_hk, "木頭");
    // The colon after the bracket is the full-width character and a tab follows it. Both are part
    // of the expected message.
    EXPECT_TRUE(log.Contains("[Data/Table/DocTable]：\tConversion complete in ["));
    EXPECT_TRUE(log.Contains("ms]."));
}

TEST_F(FileUtilityTest, LoadsADialogueFileByItsResourcePath) {
    // A generic JSON value can be the record type too, so dialogue files load without a row type
    // of their own.
    const auto dialogue = FileUtility::LoadJson<engine::json::JsonValue>("Data/SPDialog_EN/7");
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(dialogue->at("ID"), 7);
}

TEST_F(FileUtilityTest, DecryptionOpensWhatEncryptionPacked) {
    // The text beyond ASCII shows that the round trip keeps every UTF-8 byte.
    const std::string json = R"({"TableData":[{"id":1,"content_eng":"Ünïcode ✓"}]})";
    const std::string packed = FileUtility::Encryption(json);
    EXPECT_TRUE(engine::crypto::IsPackedData(packed));
    // The packed form must not show the text in the clear.
    EXPECT_EQ(packed.find("Ünïcode"), std::string::npos);
    EXPECT_EQ(FileUtility::Decryption(packed), json);
}

TEST_F(FileUtilityTest, RefusesEveryTextThatIsNotAGoodPackedTable) {
    const std::string good = FileUtility::Encryption(R"({"TableData":[{"id":9010,"valueInt":3}]})");
    std::string flipped = good;
    // Swaps the middle character for another base64 letter, and picks B if it is already A so that
    // the text does change. The body still decodes, so the damage has to be found after decoding.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // Dropping the last base64 group keeps the body decodable but loses the tag's end.
    const std::size_t wholeQuanta = good.size() - 4;
    engine::crypto::DataKey otherKey;
    // A fixed key other than the loader's, so well-formed packed data must still be refused.
    otherKey.bytes.fill(7);

    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // Each case fails for its own reason, and the logged text tells which check refused it:
    // header, base64, length, key or damage, empty result, or record. Half a base64 group is left
    // in the fourth case, so that one fails at decoding, unlike the clean cut before it.
    const Case cases[] = {
        {"plain JSON", R"({"TableData":[]})", "the header is missing"},
        {"empty resource", "", "the header is missing"},
        {"cut short", good.substr(0, wholeQuanta), "damaged or was packed with another key"},
        {"cut inside a base64 group", good.substr(0, wholeQuanta + 2), "not base64"},
        {"one character changed", flipped, "damaged or was packed with another key"},
        {"another key", engine::crypto::Encryption(R"({"TableData":[]})", otherKey),
         "damaged or was packed with another key"},
        {"not base64", std::string(engine::crypto::kPackedDataHeader) + "%%%%", "not base64"},
        {"header only", std::string(engine::crypto::kPackedDataHeader), "too short"},
        {"deciphers to nothing", FileUtility::Encryption(""), "gives no data"},
        {"not JSON inside", FileUtility::Encryption("TableData = 1"), "does not hold its record"},
        {"wrong types inside", FileUtility::Encryption(R"({"TableData":[{"id":"9010"}]})"),
         "does not hold its record"},
    };
    for (const auto& c : cases) {
        Serve({{"Data/Table/ConstDataTable", c.text}});
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(FileUtility::LoadJson<ConstDataTable>("Data/Table/ConstDataTable")) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << ::testing::PrintToString(log.Texts());
    }
    // The same path loads once the text is good, so the refusals above came from the texts and not
    // from the path or the reader.
    Serve({{"Data/Table/ConstDataTable", good}});
    EXPECT_TRUE(FileUtility::LoadJson<ConstDataTable>("Data/Table/ConstDataTable"));
}

TEST_F(FileUtilityTest, AMissingResourceGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(FileUtility::LoadJson<DocTable>("Data/Table/NoSuchTable"));
    EXPECT_TRUE(log.Contains("[Data/Table/NoSuchTable]: no such data file"));
}

TEST_F(FileUtilityTest, ATrailingNewlineIsNoDamage) {
    // Editors and tools may end a file with a line break. These characters are not base64, so the
    // loader has to drop them before decoding.
    Serve({{"Data/Table/ConstDataTable", FileUtility::Encryption(R"({"TableData":[{"id":5}]})") + "\r\n"}});
    const auto table = FileUtility::LoadJson<ConstDataTable>("Data/Table/ConstDataTable");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->TableData.at(0).id, 5);
}

TEST_F(FileUtilityTest, SaveCreatesTheFolderAndLoadReadsItBack) {
    const std::string path = (folder() / "a" / "b" / "file.txt").string();
    // A file that does not exist reads as an empty text, so the result alone does not tell it from
    // an empty file.
    EXPECT_EQ(FileUtility::Load(path), "");
    ASSERT_TRUE(FileUtility::Save(path, "first"));
    // Saving again replaces the content: an appending save would read back as "firstsecond".
    ASSERT_TRUE(FileUtility::Save(path, "second"));
    EXPECT_EQ(FileUtility::Load(path), "second");
}

TEST_F(FileUtilityTest, PathHelpers) {
    const std::string existing = folder().string();
    const std::string fresh = (folder() / "new").string();

    EXPECT_EQ(FileUtility::GetFilePath(""), "");
    // Gives the folder part without a trailing slash.
    EXPECT_EQ(FileUtility::GetFilePath("/x/y/z.bytes"), "/x/y");

    EXPECT_FALSE(FileUtility::ExistsPath(""));
    EXPECT_FALSE(FileUtility::ExistsFile(""));
    EXPECT_TRUE(FileUtility::ExistsPath(existing));
    // The folder exists as a path but does not count as a file.
    EXPECT_FALSE(FileUtility::ExistsFile(existing));

    EXPECT_FALSE(FileUtility::CreateFolder(""));
    // The result tells whether a folder was created, not whether it is there, so an existing
    // folder gives false. Callers must not take false for a failure without asking ExistsPath().
    EXPECT_FALSE(FileUtility::CreateFolder(existing));
    EXPECT_TRUE(FileUtility::CreateFolder(fresh));
    EXPECT_TRUE(FileUtility::ExistsPath(fresh));
    EXPECT_FALSE(FileUtility::CreateFolder(fresh));
}
