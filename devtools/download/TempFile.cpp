/*
 * Holds one open file that a download appends to, and can resume it. Open yields the offset to
 * continue from, Write adds bytes there, Restart drops everything, and Close reports whether the
 * buffered data went out. Failures leave their text in error_.
 */
#include "devtools/download/TempFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/types.h>
#include <unistd.h>

namespace download {

TempFile::~TempFile() { Close(); }

// Reads errno, so it has to run before any other call that may change it.
bool TempFile::Fail(const std::string& what) {
    error_ = what + " " + path_.string() + ": " + std::strerror(errno);
    return false;
}

std::int64_t TempFile::Open(const std::filesystem::path& path, bool& existed) {
    Close();
    path_ = path;
    error_.clear();
    std::error_code code;
    existed = std::filesystem::is_regular_file(path, code);
    if (!existed) {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), code);
        if (code) {
            error_ = "cannot create the folder of " + path.string() + ": " + code.message();
            return -1;
        }
    }
    // "r+b" keeps the existing bytes, while "w+b" would empty the file.
    file_ = std::fopen(path.c_str(), existed ? "r+b" : "w+b");
    if (file_ == nullptr) {
        Fail(existed ? "cannot open" : "cannot create");
        return -1;
    }
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        Fail("cannot seek in");
        Close();
        return -1;
    }
    const off_t length = ftello(file_);
    if (length < 0) {
        Fail("cannot read the length of");
        Close();
        return -1;
    }
    // A file of 100 bytes resumes at 99, so the first byte written replaces the last one; a file
    // of 1 byte resumes at 0.
    const std::int64_t start = length > 0 ? static_cast<std::int64_t>(length) - 1 : 0;
    if (fseeko(file_, static_cast<off_t>(start), SEEK_SET) != 0) {
        Fail("cannot seek in");
        Close();
        return -1;
    }
    return start;
}

bool TempFile::Restart() {
    if (file_ == nullptr) return false;
    // Flushing first keeps buffered bytes from reaching the file after it was emptied.
    if (std::fflush(file_) != 0 || ftruncate(fileno(file_), 0) != 0) return Fail("cannot empty");
    // ftruncate leaves the position where it was, and writing there would leave a gap of zeros at
    // the start.
    if (fseeko(file_, 0, SEEK_SET) != 0) return Fail("cannot seek in");
    return true;
}

bool TempFile::Write(std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr) return false;
    if (bytes.empty()) return true;
    // fwrite may only fill the buffer, so a full disk can show up as late as Close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Fail("cannot write");
    return true;
}

bool TempFile::Close() {
    if (file_ == nullptr) return true;
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared even after a failed fclose, because the stream may not be used again either way.
    file_ = nullptr;
    if (!flushed || !closed) return Fail("cannot finish writing");
    return true;
}

}  // namespace download
