#pragma once
// What a download may fetch and where it may write. Addresses are http or
// https only. Local paths are relative to the download folder and stay inside
// it: an absolute path, a ".." step or a path that names a folder is refused,
// so a task can never overwrite a file elsewhere on the disk.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace download {

bool IsWebAddress(std::string_view uri);

// The file inside folder that localPath names, or nothing when localPath
// would leave the folder or names no file.
std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& folder,
                                                     std::string_view localPath);

}  // namespace download
