#pragma once
// The window's events, once per frame, into the engine: the left mouse button
// is the primary pointer (pointer 0, as the first finger on a phone), touches
// are pointers of their own, keys and typed text go to the input queue. A
// resized window resizes the screen, closing it asks the application to quit,
// and losing focus or being minimised is the phone's going to the background
// (focus lost, then paused; back again: resumed, then focused).
#include <cstdint>
#include <map>

#include "engine/render/WindowMapping.h"

union SDL_Event;

namespace engine {

class Application;
class InputSystem;

class SdlInputPump {
public:
    // mapping is read at every event: the renderer keeps it current.
    SdlInputPump(Application& app, const WindowMapping& mapping) : app_(app), mapping_(mapping) {}

    // Takes every waiting SDL event.
    void Pump();
    void Handle(const SDL_Event& event);

private:
    void HandleWindow(const SDL_Event& event);
    void UpdateBackground();
    bool FingerHoldsPrimary() const;
    int PointerForFinger(std::int64_t fingerId, bool create);
    InputSystem& input();

    Application& app_;
    const WindowMapping& mapping_;
    bool mouseHeld_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
