/*
 * Reads, writes, lists, moves and deletes files, with failures turned into false or an empty
 * result. Both read methods share ReadAll, which loops over read() to the end of the file. Both
 * write methods share WriteAtomically, which creates the parent folder, fills a dot-named
 * temporary file beside the target and renames it into place. The other methods wrap the
 * std::error_code forms of std::filesystem calls. Nothing is kept between calls except one random
 * generator per thread.
 */
#include "engine/io/FileSystem.h"

#include "engine/base/LogSink.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace engine {
namespace {

namespace fs = std::filesystem;

void LogError(std::string_view what, const fs::path& path, std::string_view reason) {
    std::string line(what);
    line += " '";
    line += path.string();
    line += "': ";
    line += reason;
    LogSink::Write(LogSeverity::Error, line);
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Owns one descriptor and closes it on every way out of a scope. A negative number, as from a
// failed open, is allowed and the destructor skips it. Copying is barred because two owners would
// close the same number twice, and by then it might belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closing can report a late write error, so it is checked where it matters.
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close fails: Linux has released the number by then, and a second close
        // from the destructor could hit a descriptor opened elsewhere.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

template <typename Container>
std::optional<Container> ReadAll(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // Saved first, since building the log text may change errno.
        const int error = errno;
        if (error == ENOENT) {
            LogSink::Write(LogSeverity::Info, "File not found: '" + file.string() + "'");
        } else {
            LogError("Cannot open", file, ErrnoText(error));
        }
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder with O_RDONLY succeeds on Linux, so it has to be caught here rather than by
    // the open above.
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        LogError("Cannot read", file, "it is a folder");
        return std::nullopt;
    }
    Container data;
    // The size is only a hint for the allocation. Files under /proc can report 0 yet have content,
    // and a file may grow meanwhile, so the loop reads until read() returns 0.
    if (info.st_size > 0) data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            LogError("Cannot read", file, ErrnoText(errno));
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}

std::string RandomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string suffix;
    auto value = generator();
    // Takes the low 48 bits four at a time, lowest first: a value ending in hex 1a3 gives a suffix
    // starting with "3a1".
    for (int i = 0; i < 12; ++i, value >>= 4) suffix += digits[value & 0xF];
    return suffix;
}

bool WriteAtomically(const fs::path& file, const char* data, std::size_t size, FileAccess access) {
    if (file.filename().empty()) {
        LogError("Cannot write", file, "no file name");
        return false;
    }
    // A bare name such as "a.json" has an empty parent path, which could be neither created nor
    // opened, so "." is used.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!FileSystem::CreateDirectories(folder)) return false;

    // The umask still applies to 0666: with 022 the file ends up as 0644.
    const mode_t mode = access == FileAccess::Private ? 0600 : 0666;
    const std::string fileName = file.filename().string();
    fs::path temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        // Appended piece by piece: GCC 12 misreads "." + std::string&& as overlapping copies (-Wrestrict).
        const std::string suffix = RandomSuffix();
        std::string name;
        name.reserve(1 + fileName.size() + 5 + suffix.size());
        name.append(".").append(fileName).append(".tmp-").append(suffix);
        temporary = folder / name;
        // O_EXCL makes the open fail with EEXIST rather than reuse a file or link already at that
        // name. Another suffix is then tried, up to 16 times in all; other errors end the loop at
        // once.
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        LogError("Cannot create a temporary file for", file, ErrnoText(errno));
        return false;
    }
    FileDescriptor fd(raw);
    // Shared way out for the steps below. The error number comes in as an argument because logging
    // and unlink may change errno.
    const auto fail = [&](std::string_view step, int error) {
        LogError(step, file, ErrnoText(error));
        ::unlink(temporary.c_str());
        return false;
    };
    // The umask cannot widen a mode, but an inherited ACL could; be explicit.
    if (access == FileAccess::Private && ::fchmod(fd.Get(), 0600) != 0) return fail("Cannot protect", errno);

    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd.Get(), data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("Cannot write", errno);
        }
        // One write may take fewer bytes than asked: if 65536 of 100000 go out, the next round
        // asks for the remaining 34464.
        written += static_cast<std::size_t>(n);
    }
    // Has to come before the rename, or a power cut could leave the new file in place without its
    // data.
    if (::fsync(fd.Get()) != 0) return fail("Cannot flush", errno);
    // Closed by hand before the rename, so that a late error still leaves the old file in place.
    if (fd.Close() != 0) return fail("Cannot close", errno);
    // The target takes on the temporary file's permissions, not the old file's. A symbolic link at
    // the target is itself replaced, not the file it points to.
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("Cannot replace", errno);

    // Makes the rename itself survive a power cut; the data is safe either way.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return true;
}

}  // namespace

std::optional<std::string> FileSystem::ReadText(const Path& file) { return ReadAll<std::string>(file); }

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(const Path& file) {
    return ReadAll<std::vector<std::uint8_t>>(file);
}

bool FileSystem::WriteText(const Path& file, std::string_view text, FileAccess access) {
    return WriteAtomically(file, text.data(), text.size(), access);
}

bool FileSystem::WriteBytes(const Path& file, std::span<const std::uint8_t> bytes, FileAccess access) {
    return WriteAtomically(file, reinterpret_cast<const char*>(bytes.data()), bytes.size(), access);
}

bool FileSystem::CreateDirectories(const Path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    fs::create_directories(folder, error);
    // The error is tested, not the return value, which only tells whether a folder was newly made.
    if (error) {
        LogError("Cannot create folder", folder, error.message());
        return false;
    }
    return true;
}

bool FileSystem::Exists(const Path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystem::IsDirectory(const Path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileSystem::IsFile(const Path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::vector<FileSystem::Path> FileSystem::List(const Path& folder, std::string_view pattern) {
    std::vector<Path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    const std::string glob(pattern);
    fs::directory_iterator it(folder, error);
    if (error) {
        LogError("Cannot list", folder, error.message());
        return files;
    }
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            LogError("Cannot list", folder, error.message());
            break;
        }
        // Separate from the iterator's error, so an entry that cannot be examined is skipped
        // without ending the listing.
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = it->path().filename().string();
        // With FNM_PERIOD a leading dot must be matched by a dot in the pattern, so "*" leaves out
        // hidden files, among them the temporary files of WriteAtomically.
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool FileSystem::Move(const Path& from, const Path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    // A rename cannot cross file systems. Only that error leads on to copying; others are final.
    if (error != std::errc::cross_device_link) {
        LogError("Cannot move", from, error.message() + " (to '" + to.string() + "')");
        return false;
    }
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    // The source is removed only after the copy reported no error, so a failed copy does not cost
    // the original.
    if (!error) fs::remove_all(from, error);
    if (error) {
        LogError("Cannot move", from, error.message() + " (to '" + to.string() + "')");
        return false;
    }
    return true;
}

bool FileSystem::Delete(const Path& path) {
    std::error_code error;
    fs::remove(path, error);
    // Removing a path that does not exist sets no error, so it counts as success.
    if (error) {
        LogError("Cannot delete", path, error.message());
        return false;
    }
    return true;
}

bool FileSystem::DeleteDirectory(const Path& folder) {
    std::error_code error;
    // Symbolic links inside the folder are removed as links; what they point to stays.
    fs::remove_all(folder, error);
    if (error) {
        LogError("Cannot delete", folder, error.message());
        return false;
    }
    return true;
}

}  // namespace engine
