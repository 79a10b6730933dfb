/*
 * Finds a font file likely to hold Chinese glyphs and, where there is one, its bold companion.
 * Find tries an explicit path, then a preferred one, then searches the default folders; the first
 * that yields a file wins. Search walks each folder and keeps the file with the best Rank, which
 * judges by file name alone and opens nothing. Folder checks and walking report through error
 * codes instead of exceptions.
 */
#include "engine/render/FontLocator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    // tolower needs unsigned char values; a negative plain char would be undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFontFile(const fs::path& file) {
    const std::string extension = Lower(file.extension().string());
    return extension == ".ttc" || extension == ".otf" || extension == ".ttf";
}

// Lower is better; -1 when the name does not promise Chinese glyphs.
int Rank(const fs::path& file) {
    const std::string name = Lower(file.filename().string());
    // In order of preference: the position sets the rank.
    static constexpr std::array<const char*, 6> kFamilies{"notosanscjk", "sourcehansans", "notoserifcjk",
                                                          "wqy-microhei", "wqy-zenhei", "droidsansfallback"};
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        if (name.find(kFamilies[i]) == std::string::npos) continue;
        // Steps of 4 leave room for additions of at most 3, so a better family beats a worse one
        // in any weight: "NotoSansCJK-Bold.ttc" gets 2, "SourceHanSans-Regular.otf" gets 4.
        int rank = static_cast<int>(i) * 4;
        if (name.find("bold") != std::string::npos || name.find("light") != std::string::npos ||
            name.find("thin") != std::string::npos || name.find("black") != std::string::npos) {
            rank += 2;
        }
        if (name.find("mono") != std::string::npos) rank += 1;
        return rank;
    }
    // Other CJK names come after all listed families, with 24.
    if (name.find("cjk") != std::string::npos) return static_cast<int>(kFamilies.size()) * 4;
    return -1;
}

}  // namespace

// Turns "NotoSansCJK-Regular.ttc" into "NotoSansCJK-Bold.ttc" and returns it only if that file
// exists. An empty path means there is none.
fs::path FontLocator::BoldSibling(const fs::path& regular) {
    const std::string name = regular.filename().string();
    for (const char* marker : {"Regular", "regular"}) {
        const std::size_t at = name.find(marker);
        if (at == std::string::npos) continue;
        std::string boldName = name;
        boldName.replace(at, std::char_traits<char>::length(marker), marker[0] == 'R' ? "Bold" : "bold");
        const fs::path candidate = regular.parent_path() / boldName;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

std::vector<fs::path> FontLocator::DefaultFolders() {
    std::vector<fs::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    // HOME may be unset or empty, and then the per-user folders are left out.
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(fs::path(home) / ".local/share/fonts");
        folders.push_back(fs::path(home) / ".fonts");
    }
    return folders;
}

std::optional<FontFiles> FontLocator::Search(const std::vector<fs::path>& folders) {
    std::optional<fs::path> best;
    int bestRank = 0;
    for (const auto& folder : folders) {
        // Fresh for each folder, so a failure in one does not stop the search in the next.
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error) || !IsFontFile(it->path())) continue;
            const int rank = Rank(it->path());
            // Ties go to the smaller path so the choice does not depend on directory order.
            if (rank >= 0 && (!best || rank < bestRank || (rank == bestRank && it->path() < *best))) {
                best = it->path();
                bestRank = rank;
            }
        }
    }
    if (!best) return std::nullopt;
    return FontFiles{*best, BoldSibling(*best)};
}

std::optional<FontFiles> FontLocator::Find(const fs::path& explicitPath, std::string& error) {
    std::error_code fsError;
    if (!explicitPath.empty()) {
        if (fs::is_regular_file(explicitPath, fsError)) return FontFiles{explicitPath, BoldSibling(explicitPath)};
        // Stays in error even when another font is found, so a filled error next to a result is a
        // notice, not a failure.
        error = "The font " + explicitPath.string() + " does not exist; looking for another. ";
    }
    if (fs::is_regular_file(kPreferredFont, fsError)) return FontFiles{kPreferredFont, BoldSibling(kPreferredFont)};
    if (auto found = Search(DefaultFolders())) return found;
    std::string looked;
    for (const auto& folder : DefaultFolders()) looked += (looked.empty() ? "" : ", ") + folder.string();
    // Appended, to keep the notice about the explicit path.
    error += "No font that can show Chinese texts was found (looked for " + std::string(kPreferredFont) +
             " and for CJK fonts under " + looked + "); install Debian's fonts-noto-cjk.";
    return std::nullopt;
}

}  // namespace engine
