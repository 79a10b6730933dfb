/*
 * Vets the two strings of a download task: IsWebAddress looks at the scheme, and ResolveInFolder
 * turns a relative path into one below the folder by its text alone, without touching the disk.
 */
#include "devtools/download/DownloadTarget.h"

#include <algorithm>
#include <cctype>

namespace download {

bool IsWebAddress(std::string_view uri) {
    const auto startsWith = [uri](std::string_view scheme) {
        return uri.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), uri.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& folder,
                                                     std::string_view localPath) {
    if (localPath.empty() || localPath.find('\0') != std::string_view::npos) return std::nullopt;
    // A backslash is a separator on the phone's other platform: refuse rather than guess.
    if (localPath.find('\\') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path relative(localPath);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    if (!relative.has_filename()) return std::nullopt;  // "dir/"
    for (const auto& part : relative) {
        // Refused even where it would cancel out, as in "a/../b".
        if (part == "..") return std::nullopt;
    }
    const auto normal = relative.lexically_normal();
    // "./a//b.zip" becomes "a/b.zip"; "a/." becomes "a/", which names no file and is refused.
    if (normal.empty() || normal == "." || !normal.has_filename()) return std::nullopt;
    return folder / normal;
}

}  // namespace download
