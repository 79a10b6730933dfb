/*
 * Runs the file helpers against a real temporary folder: reading, writing, listing, moving and
 * deleting. The central rule is that a failed write leaves the earlier contents whole and no extra
 * file beside them. Failures come back as false or as an empty optional, and a LogCapture makes
 * the messages checkable. Tests that change the umask, the file-size limit or a signal handler put
 * it back before they inspect the files.
 */
#include "engine/io/FileSystem.h"

#include "TemporaryFolder.h"
#include "engine/base/LogSink.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

// A directory iterator gives entries in no fixed order, so the names are sorted before they are
// compared with a list. Sorting is by byte value: TGameSave comes before blob because upper-case
// letters precede lower-case ones.
std::vector<std::string> AllNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(FileSystemTest, TextAndBytesRoundTripThroughNewFolders) {
    TemporaryFolder folder;
    // The subfolder does not exist yet, so WriteText has to create it.
    const fs::path text = folder / "TGameSave/GameInnerSetting.bytes";
    ASSERT_TRUE(FileSystem::WriteText(text, "{\"language\":0}\n"));
    EXPECT_EQ(FileSystem::ReadText(text), "{\"language\":0}\n");

    // The zero bytes at the start, middle and end would cut the data short if it were handled as a
    // C string.
    const std::vector<std::uint8_t> bytes = {0, 1, 0, 255, 0};
    const fs::path binary = folder / "blob";
    ASSERT_TRUE(FileSystem::WriteBytes(binary, bytes));
    EXPECT_EQ(FileSystem::ReadBytes(binary), bytes);

    // Five bytes are replaced by none. An empty file must read as an optional holding an empty
    // vector, which differs from the empty optional for a missing file.
    ASSERT_TRUE(FileSystem::WriteText(binary, ""));
    EXPECT_EQ(FileSystem::ReadBytes(binary), std::vector<std::uint8_t>{});
    EXPECT_EQ(AllNames(folder.Path()), (std::vector<std::string>{"TGameSave", "blob"}));
}

TEST(FileSystemTest, ReadingAMissingFileGivesNothing) {
    TemporaryFolder folder;
    LogCapture log;
    EXPECT_FALSE(FileSystem::ReadText(folder / "absent").has_value());
    EXPECT_FALSE(FileSystem::ReadBytes(folder / "absent").has_value());
    EXPECT_FALSE(FileSystem::ReadText(folder.Path()).has_value());
    EXPECT_TRUE(log.Contains("absent"));
}

TEST(FileSystemTest, AFailedWriteLeavesTheOldFileIntactAndNoTemporaryBehind) {
    TemporaryFolder folder;
    const fs::path file = folder / "save.bytes";
    ASSERT_TRUE(FileSystem::WriteText(file, "old contents"));

    // The file-size limit makes write() fail part-way, even for root.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // The 64 KiB write below crosses this 1024-byte limit. With SIGXFSZ ignored, write() returns
    // an error instead of the signal ending the process. Only the soft limit is lowered, since an
    // unprivileged process could not raise the hard limit again.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The result is stored and checked later, so that the limit is lifted before the test
    // framework prints anything, which could itself run into the limit.
    const bool written = FileSystem::WriteText(file, std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(log.Contains("save.bytes"));
    EXPECT_EQ(FileSystem::ReadText(file), "old contents");
    // A temporary file left behind would show up here as a second name.
    EXPECT_EQ(AllNames(folder.Path()), std::vector<std::string>{"save.bytes"});
}

TEST(FileSystemTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TemporaryFolder folder;
    const fs::path file = folder / "locked/save.bytes";
    ASSERT_TRUE(FileSystem::WriteText(file, "old"));
    // Read and execute still allow look-ups in the folder but no new entries. The old file itself
    // stays writable, so a write that opened it in place would succeed; the expected failure shows
    // that WriteText needs a new entry in the folder.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(FileSystem::WriteText(file, "new"));
    // Write permission has to return for the clean-up as well: the destructor of TemporaryFolder
    // widens the top folder only, not this one.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_EQ(FileSystem::ReadText(file), "old");
}

TEST(FileSystemTest, WritingUnderAFileFailsWithALogLine) {
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::WriteText(folder / "plain", "x"));
    LogCapture log;
    EXPECT_FALSE(FileSystem::WriteText(folder / "plain/inner.txt", "y"));
    // Exactly one line is expected here, which is why the second failing write comes after this
    // check.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Error);
    EXPECT_FALSE(FileSystem::WriteText(folder.Path(), "a folder is no file"));
}

TEST(FileSystemTest, AccessDecidesTheFileMode) {
    TemporaryFolder folder;
    // A fixed mask makes the expected modes independent of the user's shell: 0666 without the bits
    // of 022 is 0644. The mask clears nothing from 0600.
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(FileSystem::WriteText(folder / "shared", "s"));
    ASSERT_TRUE(FileSystem::WriteText(folder / "private", "p", FileAccess::Private));
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder / "shared"), 0644u);
    EXPECT_EQ(ModeOf(folder / "private"), 0600u);
}

TEST(FileSystemTest, ListsFilesByPatternInNameOrder) {
    TemporaryFolder folder;
    for (const char* name : {"b.bytes", "a.bytes", "c.txt", ".hidden.bytes"}) {
        ASSERT_TRUE(FileSystem::WriteText(folder / name, name));
    }
    ASSERT_TRUE(FileSystem::CreateDirectories(folder / "d.bytes"));
    // Of the five entries, c.txt does not match, .hidden.bytes is left out as a hidden name and
    // d.bytes is a folder. Without a pattern c.txt joins in, which gives the three entries
    // expected below.
    const auto listed = FileSystem::List(folder.Path(), "*.bytes");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], folder / "a.bytes");
    EXPECT_EQ(listed[1], folder / "b.bytes");
    EXPECT_EQ(FileSystem::List(folder.Path()).size(), 3u);
    EXPECT_TRUE(FileSystem::List(folder / "missing", "*").empty());
}

TEST(FileSystemTest, MoveReplacesAndDeleteLeavesNothing) {
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::WriteText(folder / "a.temp", "new"));
    ASSERT_TRUE(FileSystem::WriteText(folder / "a", "old"));
    ASSERT_TRUE(FileSystem::Move(folder / "a.temp", folder / "a"));
    EXPECT_EQ(FileSystem::ReadText(folder / "a"), "new");
    EXPECT_FALSE(FileSystem::Exists(folder / "a.temp"));

    {
        LogCapture log;
        EXPECT_FALSE(FileSystem::Move(folder / "nothing", folder / "b"));
        EXPECT_TRUE(log.Contains("Cannot move"));
    }

    EXPECT_TRUE(FileSystem::Delete(folder / "a"));
    EXPECT_FALSE(FileSystem::Exists(folder / "a"));
    EXPECT_TRUE(FileSystem::Delete(folder / "a"));  // already gone

    ASSERT_TRUE(FileSystem::WriteText(folder / "tree/x/y.txt", "y"));
    {
        LogCapture log;
        EXPECT_FALSE(FileSystem::Delete(folder / "tree"));  // not empty
    }
    // Delete refuses a folder with contents, while DeleteDirectory removes the whole tree.
    EXPECT_TRUE(FileSystem::DeleteDirectory(folder / "tree"));
    EXPECT_FALSE(FileSystem::IsDirectory(folder / "tree"));
}

}  // namespace
}  // namespace engine
