#pragma once
// Finds a font on this machine that can show the game's Chinese texts as well
// as Latin ones: Debian's Noto Sans CJK first, then any other CJK-capable
// font under the usual font folders.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FontFiles {
    std::filesystem::path regular;
    // Empty when the family has no bold file (bold is then drawn synthetically).
    std::filesystem::path bold;
};

class FontLocator {
public:
    static constexpr const char* kPreferredFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    // An explicit path is taken as it stands when it exists; otherwise the
    // preferred font, then a search of the font folders. Nothing, with a
    // message naming what was looked for, when no CJK-capable font exists.
    static std::optional<FontFiles> Find(const std::filesystem::path& explicitPath, std::string& error);
    // Searches the given folders only (tests, unusual installations).
    static std::optional<FontFiles> Search(const std::vector<std::filesystem::path>& folders);
    // The bold sibling of a regular file ("...-Regular.ttc" -> "...-Bold.ttc") when it exists.
    static std::filesystem::path BoldSibling(const std::filesystem::path& regular);
    static std::vector<std::filesystem::path> DefaultFolders();
};

}  // namespace engine
