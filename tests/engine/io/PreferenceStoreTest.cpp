/*
 * Checks the preference store, which keeps named integers and strings in one JSON file and writes
 * that file on each change. Persistence is tested by opening a second store on the same path, so
 * the values must come from disk and not from memory. Bad contents do not stop the store: a
 * damaged file is kept under another name, an unsuitable entry is skipped, and a failed write
 * still leaves the value in memory.
 */
#include "engine/io/PreferenceStore.h"

#include "TemporaryFolder.h"
#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::TemporaryFolder;

TEST(PreferenceStoreTest, EveryChangeIsOnDiskWithoutAnExplicitSave) {
    TemporaryFolder folder;
    const auto file = folder / "preferences.json";
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.SetString("Username", "\xE5\xB0\x8F\xE6\x9C\xA8"));
        EXPECT_TRUE(store.SetInt("loginType", 3));
        // This is the smallest 32-bit integer. It is written as a subtraction because 2147483648
        // does not fit an int, so the plain literal would have a wider type.
        EXPECT_TRUE(store.SetInt("restartGame", -2147483647 - 1));
        EXPECT_TRUE(store.SetString("nickName", "Guest login"));
        EXPECT_TRUE(store.DeleteKey("nickName"));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("Username"), "\xE5\xB0\x8F\xE6\x9C\xA8");
    EXPECT_EQ(reopened.GetInt("loginType"), 3);
    EXPECT_EQ(reopened.GetInt("restartGame"), -2147483647 - 1);
    EXPECT_FALSE(reopened.HasKey("nickName"));
}

TEST(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheFallback) {
    TemporaryFolder folder;
    PreferenceStore store(folder / "preferences.json");
    EXPECT_FALSE(store.HasKey("openid"));
    EXPECT_EQ(store.GetInt("openid"), 0);
    EXPECT_EQ(store.GetInt("openid", 7), 7);
    EXPECT_EQ(store.GetString("openid", "none"), "none");

    store.SetString("openid", "abc");
    EXPECT_TRUE(store.HasKey("openid"));
    // Text is not converted: "abc" read as an integer gives the caller's fallback of -1.
    EXPECT_EQ(store.GetInt("openid", -1), -1);
    store.SetInt("openid", 5);  // a key holds one value of one kind
    EXPECT_EQ(store.GetString("openid", "gone"), "gone");
    EXPECT_EQ(store.GetInt("openid"), 5);

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("openid"));
    EXPECT_TRUE(store.Save());
    // Clearing leaves an empty object in the file, not an empty file, which the next opening would
    // report as damaged.
    EXPECT_EQ(FileSystem::ReadText(store.File()), "{}");
}

TEST(PreferenceStoreTest, DamagedFilesAreReportedKeptAsideAndReadAsEmpty) {
    // Besides broken text, valid JSON with an array or a string at the top counts as damaged too.
    // The explicit length of 3 is needed because the last sample starts with a zero byte, which
    // would otherwise end it at once.
    const std::string damaged[] = {"", "{\"Username\":", "[1,2,3]", "\"text\"", std::string("\x00\xFF\x10", 3)};
    for (const auto& contents : damaged) {
        TemporaryFolder folder;
        const auto file = folder / "preferences.json";
        ASSERT_TRUE(FileSystem::WriteText(file, contents));
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(log.Contains("is damaged")) << testing::PrintToString(contents);
        EXPECT_FALSE(store.HasKey("Username"));
        EXPECT_EQ(FileSystem::ReadText(folder / "preferences.json.damaged"), contents);

        // The store must stay usable after the damage, so a new value goes into a fresh file that
        // a second store can read.
        EXPECT_TRUE(store.SetInt("EnterTips", 1));
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("EnterTips"), 1);
    }
}

TEST(PreferenceStoreTest, EntriesOfOtherKindsAreSkippedAndTheRestKept) {
    TemporaryFolder folder;
    const auto file = folder / "preferences.json";
    // Only the first two entries can be kept. 5000000000 is a whole number but exceeds the 32-bit
    // maximum of 2147483647, so it is skipped like the fraction and not cut down.
    ASSERT_TRUE(FileSystem::WriteText(
        file, R"({"ok":1,"name":"n","fraction":1.5,"flag":true,"huge":5000000000,"list":[1],"none":null})"));
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("ok"), 1);
    EXPECT_EQ(store.GetString("name"), "n");
    for (const char* key : {"fraction", "flag", "huge", "list", "none"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        // The key is searched for with its quotes, so the log has to name each skipped entry.
        EXPECT_TRUE(log.Contains(std::string("'") + key + "'")) << key;
    }
}

TEST(PreferenceStoreTest, AFailedWriteKeepsTheValueForThisRun) {
    TemporaryFolder folder;
    // With a file in the place of the parent folder, the write fails for root as well, which a
    // read-only folder would not ensure.
    ASSERT_TRUE(FileSystem::WriteText(folder / "blocker", "a file where a folder should be"));
    LogCapture log;
    PreferenceStore store(folder / "blocker/preferences.json");
    // False reports the failed write to disk only; the value is already in memory, as the next
    // line shows.
    EXPECT_FALSE(store.SetInt("restartGame", 1));
    EXPECT_EQ(store.GetInt("restartGame"), 1);
    EXPECT_FALSE(log.Lines().empty());
}

TEST(PreferenceStoreTest, DefaultStoreFollowsThePersistentFolder) {
    TemporaryFolder first;
    PreferenceStore::Default().SetInt("restartGame", 1);
    EXPECT_EQ(PreferenceStore::Default().File(), first / "preferences.json");
    {
        // While this folder lives, Default() works on its file, so the key set under the first
        // folder is absent.
        TemporaryFolder second;
        EXPECT_FALSE(PreferenceStore::Default().HasKey("restartGame"));
    }
    EXPECT_EQ(PreferenceStore::Default().GetInt("restartGame"), 1);  // the first folder's store again
}

}  // namespace
}  // namespace engine
