/*
 * Lists folders and splits paths for editor tools. The listing functions share Entries, which
 * reads one folder and sorts it, and Collect walks the tree on top of it. The splitting functions
 * work on the text alone and never touch the disk, so the paths need not exist.
 */
#include "devtools/files/EditorFileUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/log/Log.h"

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Compares from the last character backwards, so "A.PNG" ends with ".png". The length check keeps
// the comparison from running past the start of text.
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (suffix.size() > text.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char x, char y) {
        // std::tolower is undefined for negative values, which a plain char of a UTF-8 name can
        // have.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Entries of one folder of the given kind, sorted so listings do not depend on the file system's order.
std::vector<fs::path> Entries(const fs::path& directory, bool folders) {
    std::vector<fs::path> entries;
    std::error_code error;
    // With error codes nothing is thrown for an unreadable folder: the loop ends and what was
    // gathered so far is returned.
    for (fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code kindError;
        const bool isFolder = it->is_directory(kindError);
        if (folders ? isFolder : it->is_regular_file(kindError)) entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void Collect(const fs::path& directory, bool recursive, const std::string& suffix, std::vector<std::string>& out) {
    for (const fs::path& file : Entries(directory, false)) {
        const std::string path = file.string();
        // The suffix is tested on the whole path and filters files only; subfolders are entered
        // whatever their names.
        if (!suffix.empty() && !EndsWithIgnoringCase(path, suffix)) continue;
        Log::I(path);
        out.push_back(path);
    }
    if (!recursive) return;
    // Files come before subfolders: a folder with z.txt and b/c.txt gives z.txt first, then
    // b/c.txt.
    for (const fs::path& folder : Entries(directory, true)) Collect(folder, true, suffix, out);
}

}  // namespace

std::vector<std::string> EditorFileUtils::GetDirSubFilePathList(const std::string& directory, bool recursive,
                                                                const std::string& suffix) {
    std::vector<std::string> paths;
    std::error_code error;
    // A path that names a file also gives an empty list.
    if (!fs::is_directory(directory, error)) return paths;
    Collect(directory, recursive, suffix, paths);
    return paths;
}

std::vector<std::string> EditorFileUtils::GetDirSubDirNameList(const std::string& directory) {
    std::vector<std::string> names;
    // A missing folder gives no names, since Entries ends at its first error.
    for (const fs::path& folder : Entries(directory, true)) names.push_back(folder.filename().string());
    return names;
}

std::string EditorFileUtils::GetFileName(const std::string& path) {
    const std::string slashed = Slashed(path);
    const std::size_t slash = slashed.rfind('/');
    // "a\b.txt" gives "b.txt", and a path ending in a slash gives "".
    return slash == std::string::npos ? slashed : slashed.substr(slash + 1);
}

std::string EditorFileUtils::GetFileNameWithoutExtend(const std::string& path) {
    const std::string name = GetFileName(path);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar", while ".config" gives "".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string EditorFileUtils::GetFileExtendName(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string EditorFileUtils::GetDirPath(const std::string& path) {
    const std::string slashed = Slashed(path);
    const std::size_t slash = slashed.rfind('/');
    // The result has forward slashes even for Windows-style input: "a\b.txt" gives "a/". Appending
    // GetFileName's result gives the whole slashed path again.
    return slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
}
