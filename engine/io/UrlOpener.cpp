/*
 * Checks an address and passes it on for opening. Open refuses what IsAcceptable rejects, logs the
 * rest, and calls the handler that was set or, without one, LaunchDesktopOpener, which starts
 * xdg-open as a child process. The handler is shared by the whole process and guarded by a mutex.
 */
#include "engine/io/UrlOpener.h"

#include "engine/base/LogSink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace engine {
namespace {

bool LaunchDesktopOpener(const std::string& url) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        LogSink::Write(LogSeverity::Info, "OpenURL: no desktop to open it on");
        return false;
    }
    // Local copies, because argv needs writable char pointers.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns its error number directly instead of setting errno.
    const int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        LogSink::Write(LogSeverity::Warning, "OpenURL: xdg-open could not be started");
        return false;
    }
    // Reaped out of the way so no zombie is left behind.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    // Means that xdg-open was started, not that it managed to open the address; its exit status is
    // not looked at.
    return true;
}

struct State {
    std::mutex mutex;
    UrlOpener::Handler handler;
};

State& Current() {
    static State state;
    return state;
}

bool IsSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool UrlOpener::IsAcceptable(std::string_view url) {
    const auto colon = url.find(':');
    // Refuses ":x" with no scheme, "example" with no colon and "mailto:" with nothing after it.
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == url.size()) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeCharacter(url[i], i == 0)) return false;
    }
    for (const char c : url) {
        // Without the cast, bytes of UTF-8 letters could be negative where char is signed, and the
        // test below would refuse them as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAcceptable(url)) {
        LogSink::Write(LogSeverity::Error, "OpenURL: refused, not an address");
        return false;
    }
    const std::string address(url);
    LogSink::Write(LogSeverity::Info, "OpenURL: " + address);
    Handler handler;
    {
        auto& state = Current();
        std::lock_guard lock(state.mutex);
        // Copied so that the call happens outside the lock; a handler may then call Open or
        // SetHandler itself without a deadlock.
        handler = state.handler;
    }
    return handler ? handler(address) : LaunchDesktopOpener(address);
}

UrlOpener::Handler UrlOpener::SetHandler(Handler handler) {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    Handler previous = std::move(state.handler);
    state.handler = std::move(handler);
    return previous;
}

}  // namespace engine
