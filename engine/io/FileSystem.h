#pragma once
// Files on the local disk. Nothing here throws: failures come back as false or
// nothing, and are logged through engine::LogSink with the path and reason.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileAccess {
    Shared,   // read-write for the owner, readable by others (as the umask allows)
    Private,  // owner only (0600): secrets
};

class FileSystem {
public:
    using Path = std::filesystem::path;

    // A missing file gives nothing and an info line; other failures an error line.
    static std::optional<std::string> ReadText(const Path& file);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const Path& file);

    // Replaces the whole file, or leaves the old one exactly as it was: the data
    // goes to a temporary file in the same folder, is flushed to the disk, and
    // only then renamed over the old file. Missing parent folders are created.
    static bool WriteText(const Path& file, std::string_view text, FileAccess access = FileAccess::Shared);
    static bool WriteBytes(const Path& file, std::span<const std::uint8_t> bytes,
                           FileAccess access = FileAccess::Shared);

    static bool CreateDirectories(const Path& folder);
    static bool Exists(const Path& path);
    static bool IsDirectory(const Path& path);
    static bool IsFile(const Path& path);

    // Regular files directly in folder whose names match a shell pattern such
    // as "*.bytes", sorted by name. A missing folder lists as empty.
    static std::vector<Path> List(const Path& folder, std::string_view pattern = "*");

    // Moves a file or folder, replacing a file at the destination; works across
    // file systems too.
    static bool Move(const Path& from, const Path& to);
    // A file or an empty folder; true when nothing is left at the path.
    static bool Delete(const Path& path);
    // A folder with everything in it; true when nothing is left at the path.
    static bool DeleteDirectory(const Path& folder);
};

}  // namespace engine
