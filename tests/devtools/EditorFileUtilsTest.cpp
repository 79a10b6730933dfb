/*
 * Checks path splitting on plain strings and directory listing on real files. The splitting cases
 * touch no disk. The listing test builds a small tree in the temp folder, compares what it finds
 * relative to that root and removes the tree again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devtools/files/EditorFileUtils.h"

namespace {

namespace fs = std::filesystem;

// A path and the pieces expected from it. The folder part keeps its trailing slash and uses
// forward slashes even for a backslash path, so dir followed by fileName gives the path again in
// that form.
struct NameCase {
    const char* path;
    const char* fileName;
    const char* withoutExtension;
    const char* extension;
    const char* dir;
};

TEST(EditorFileUtilsTest, SplitsPaths) {
    const NameCase cases[] = {
        {"Assets/Data/a.txt", "a.txt", "a", ".txt", "Assets/Data/"},
        {"Assets\\Data\\b.json", "b.json", "b", ".json", "Assets/Data/"},
        {"plain", "plain", "plain", "", ""},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", ""},
        // The last dot of the whole path, even when it lies in a folder name.
        {"my.folder/readme", "readme", "readme", ".folder/readme", "my.folder/"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(EditorFileUtils::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(EditorFileUtils::GetFileNameWithoutExtend(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(EditorFileUtils::GetFileExtendName(c.path), c.extension) << c.path;
        EXPECT_EQ(EditorFileUtils::GetDirPath(c.path), c.dir) << c.path;
    }
}

TEST(EditorFileUtilsTest, ListsFilesBySuffixDepthFirst) {
    // The process id keeps parallel runs apart; leftovers under the same name are removed before
    // the tree is built.
    const fs::path root = fs::temp_directory_path() / ("editor-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "b" / "deep");
    fs::create_directories(root / "a");
    for (const char* file : {"top.JSON", "top.png", "a/one.json", "b/two.json", "b/deep/three.json"}) {
        std::ofstream(root / file) << "{}";
    }
    const auto all = EditorFileUtils::GetDirSubFilePathList(root.string(), true, ".json");
    std::vector<std::string> relative;
    for (const auto& path : all) relative.push_back(fs::relative(path, root).string());
    // A folder's own files come before its subfolders, and subfolders follow by name. The suffix
    // test ignores case, so top.JSON matches while top.png drops out.
    EXPECT_EQ(relative, (std::vector<std::string>{"top.JSON", "a/one.json", "b/two.json", "b/deep/three.json"}));
    // The false turns recursion off, so just the two files directly under the root are counted.
    EXPECT_EQ(EditorFileUtils::GetDirSubFilePathList(root.string(), false, "").size(), 2u);
    EXPECT_EQ(EditorFileUtils::GetDirSubDirNameList(root.string()), (std::vector<std::string>{"a", "b"}));
    // A folder that does not exist gives an empty list instead of an exception.
    EXPECT_TRUE(EditorFileUtils::GetDirSubFilePathList((root / "missing").string(), true, "").empty());
    fs::remove_all(root);
}

}  // namespace
