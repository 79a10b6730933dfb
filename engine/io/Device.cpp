/*
 * Answers questions about the machine from system calls, small files and fixed texts, with a
 * fallback where a source fails. The identifier is the one answer that is created and stored here;
 * it is cached together with the folder it came from. Reachability is a process-wide value that
 * callers may set, and it is not saved.
 */
#include "engine/io/Device.h"

#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>

namespace engine {
namespace {

// Upper-case digits are rejected too, matching what NewIdentifier produces.
bool IsIdentifier(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewIdentifier() {
    std::random_device source;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    while (id.size() < 32) {
        auto bits = source();
        // Each draw is used four bits at a time, lowest first, so a value ending in 0x1F adds "f"
        // and then "1". Eight digits use up 32 bits, so four draws fill the identifier.
        for (int i = 0; i < 8 && id.size() < 32; ++i, bits >>= 4) id += digits[bits & 0xF];
    }
    return id;
}

std::string Trimmed(std::string text) {
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::atomic<NetworkReachability>& CurrentReachability() {
    static std::atomic<NetworkReachability> value{NetworkReachability::ViaLocalNetwork};
    return value;
}

}  // namespace

std::string Device::UniqueIdentifier() {
    static std::mutex mutex;
    static std::string cachedFolder;
    static std::string cachedId;
    const std::string folder = Paths::PersistentDataPath();
    // Held through reading and writing the file, so two threads asking at first use can't create
    // different identifiers.
    std::lock_guard lock(mutex);
    // The cache counts only for the folder it was read from; after a folder change the file there
    // decides.
    if (!cachedId.empty() && cachedFolder == folder) return cachedId;

    const std::string file = folder + "/device-id";
    std::string id;
    if (FileSystem::Exists(file)) {
        // An unreadable file becomes an empty text, which fails the check below and is replaced
        // like a damaged one. Trimming removes the newline written with the id, which would
        // otherwise make it 33 characters long.
        id = Trimmed(FileSystem::ReadText(file).value_or(std::string()));
        if (!IsIdentifier(id)) {
            LogSink::Write(LogSeverity::Warning, "Device id file '" + file + "' is damaged; making a new id");
            id.clear();
        }
    }
    if (id.empty()) {
        id = NewIdentifier();
        if (!FileSystem::WriteText(file, id + "\n")) {
            LogSink::Write(LogSeverity::Error, "Device id could not be stored; it will change on the next run");
        }
    }
    // Cached even when the write failed, so the identifier holds for this run while the folder
    // stays the same.
    cachedFolder = folder;
    cachedId = id;
    return id;
}

std::string Device::Model() {
    // Read once per process; a missing, unreadable or blank file gives "Desktop".
    static const std::string model = [] {
        const char* file = "/sys/devices/virtual/dmi/id/product_name";
        if (!FileSystem::Exists(file)) return std::string("Desktop");
        const std::string name = Trimmed(FileSystem::ReadText(file).value_or(std::string()));
        return name.empty() ? std::string("Desktop") : name;
    }();
    return model;
}

std::string Device::Type() { return "Desktop"; }

std::string Device::OperatingSystem() {
    struct utsname info {};
    if (::uname(&info) != 0) return OperatingSystemFamily();
    return std::string(info.sysname) + " " + info.release;
}

std::string Device::OperatingSystemFamily() { return "Linux"; }

int Device::SystemMemorySizeMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when it can't tell, so 0 here means unknown.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying because the byte count can exceed 32 bits: 4194304 pages of 4096
    // bytes make 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string Device::PlatformName() { return "Linux"; }

NetworkReachability Device::Reachability() { return CurrentReachability().load(); }

void Device::SetReachability(NetworkReachability reachability) { CurrentReachability().store(reachability); }

}  // namespace engine
