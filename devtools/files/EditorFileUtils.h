#pragma once
// Path helpers for editor tools. Back slashes count as slashes in the name
// and folder functions, so Windows-style paths work everywhere.
#include <string>
#include <vector>

class EditorFileUtils {
public:
    // Full paths of the folder's files whose path ends with suffix (ignoring
    // case; every file when suffix is empty), sorted by name, each logged;
    // when recursive, followed by those of every subfolder, depth first.
    // Empty when the folder does not exist.
    static std::vector<std::string> GetDirSubFilePathList(const std::string& directory, bool recursive,
                                                          const std::string& suffix);
    // Names of the immediate subfolders, sorted.
    static std::vector<std::string> GetDirSubDirNameList(const std::string& directory);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtend(const std::string& path);
    // From the path's last "." on (the dot included); "" when there is none.
    static std::string GetFileExtendName(const std::string& path);
    // Everything up to and including the last "/"; "" when there is none.
    static std::string GetDirPath(const std::string& path);
};
