#pragma once
// The temporary file a download writes into. Opening an existing one keeps
// its bytes and places the write position on its last byte, which the
// resumed download fetches again; a new one is created empty. Not locked:
// its owner (DownloadRun) is.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace download {

class TempFile {
public:
    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Opens or creates the file (and its missing folders). The resume position
    // is the existing length minus one, 0 for an empty or a new file; -1 with
    // error() set when the file could not be prepared.
    std::int64_t Open(const std::filesystem::path& path, bool& existed);
    // Empties the file and writes from its start again.
    bool Restart();
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes and closes; false when the data may not all be on the disk.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace download
