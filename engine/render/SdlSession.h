#pragma once
// SDL's video subsystem with the font and picture libraries, started once for
// everything that draws or pumps window events and shut down when the last
// user lets go. SDL keeps process-wide state, so one session is shared.
#include <memory>
#include <string>

namespace engine {

class SdlSession {
public:
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // The running session, or a new one; null with the reason in error when
    // SDL cannot start (no video driver at all).
    static std::shared_ptr<SdlSession> Acquire(std::string& error);

    // The video driver in use ("x11", "wayland", "dummy", ...).
    static std::string VideoDriver();

private:
    SdlSession() = default;
};

}  // namespace engine
