/*
 * Checks that a secret given to the credential store ends up in one JSON file with mode 0600, and
 * in neither the preferences file nor the log. The tests create a TemporaryFolder first, because
 * that object redirects the persistent data path from which the default store takes its file. A
 * LogCapture started before the store is opened collects the messages that are searched
 * afterwards.
 */
#include "engine/io/CredentialStore.h"

#include "TemporaryFolder.h"
#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace engine {
namespace {

using testing_support::TemporaryFolder;

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(CredentialStoreTest, SecretLivesInAnOwnerOnlyFileAndNowhereElse) {
    TemporaryFolder folder;
    // Ends in one three-byte UTF-8 character, so the round trip covers more than ASCII. The log is
    // searched for the ASCII part alone, which would match even if the rest were escaped.
    const std::string secret = "s3cr3t-\xE5\xAF\x86";
    LogCapture log;
    {
        CredentialStore store(CredentialStore::Default().File());
        ASSERT_TRUE(store.Set("Password", secret));
        EXPECT_EQ(ModeOf(store.File()), 0600u);
        EXPECT_EQ(store.File(), folder / "credentials.json");
    }
    PreferenceStore::Default().SetString("Username", "bob");

    CredentialStore reopened(folder / "credentials.json");
    EXPECT_EQ(reopened.Get("Password"), secret);
    EXPECT_TRUE(reopened.Has("Password"));
    EXPECT_EQ(FileSystem::ReadText(folder / "preferences.json")->find(secret), std::string::npos);
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;

    EXPECT_TRUE(reopened.Delete("Password"));
    EXPECT_FALSE(CredentialStore(folder / "credentials.json").Get("Password").has_value());
}

TEST(CredentialStoreTest, AWidenedFileIsMadeOwnerOnlyAgain) {
    TemporaryFolder folder;
    const auto file = folder / "credentials.json";
    ASSERT_TRUE(FileSystem::WriteText(file, R"({"Password":"pw"})"));
    ::chmod(file.c_str(), 0644);
    LogCapture log;
    // Opening the store is enough to turn 0644 back into 0600; no Set call is needed.
    CredentialStore store(file);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(store.Get("Password"), "pw");
    EXPECT_TRUE(log.Contains("owner-only"));
}

TEST(CredentialStoreTest, ADamagedFileIsReportedWithoutQuotingIt) {
    TemporaryFolder folder;
    const auto file = folder / "credentials.json";
    // The JSON breaks off inside the string, so a parser message that quoted its input would put
    // the password in the log.
    ASSERT_TRUE(FileSystem::WriteText(file, R"({"Password":"hunter2)", FileAccess::Private));
    LogCapture log;
    CredentialStore store(file);
    EXPECT_FALSE(store.Has("Password"));
    EXPECT_TRUE(log.Contains("is damaged"));
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    // The copy set aside still contains the password, so it needs the same mode as the original.
    EXPECT_EQ(ModeOf(folder / "credentials.json.damaged"), 0600u);
}

}  // namespace
}  // namespace engine
