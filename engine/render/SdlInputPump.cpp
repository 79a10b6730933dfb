/*
 * Drains SDL's waiting events and turns them into queued engine input, a new screen resolution or
 * application state changes. Pump passes each event to Handle, which hands window events on to
 * HandleWindow and maps pointer positions to screen coordinates before queueing them. Mouse and
 * fingers compete for pointer 0: mouseHeld_ and fingers_ together tell who holds it, and both are
 * consulted before it is given out. Focus and minimise events only set flags, which
 * UpdateBackground then compares with the application's own state.
 */
#include "engine/render/SdlInputPump.h"

#include <SDL.h>

#include "engine/core/app/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlKeyMap.h"

namespace engine {

InputSystem& SdlInputPump::input() { return InputSystem::For(app_); }

void SdlInputPump::Pump() {
    // SDL_PollEvent returns 0 once the queue is empty, which ends the loop.
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) Handle(event);
}

// Gives a known finger the pointer it already has; an unknown one gets a new pointer if create is
// set and -1 otherwise. Numbers are reused: if fingers hold 0 and 1 and the first lifts, the next
// finger down gets 0 while the other keeps 1.
int SdlInputPump::PointerForFinger(std::int64_t fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free pointer, so the first finger down is the primary one; the held mouse keeps 0.
    for (int pointer = 0;; ++pointer) {
        // With the mouse held, the first finger down therefore becomes pointer 1.
        if (pointer == 0 && mouseHeld_) continue;
        bool used = false;
        for (const auto& [finger, p] : fingers_) used = used || p == pointer;
        if (!used) {
            fingers_[fingerId] = pointer;
            return pointer;
        }
    }
}

bool SdlInputPump::FingerHoldsPrimary() const {
    for (const auto& [finger, pointer] : fingers_) {
        if (pointer == 0) return true;
    }
    return false;
}

void SdlInputPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: app_.Quit(); break;
        case SDL_WINDOWEVENT: HandleWindow(event); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL synthesises from touches are skipped, since the finger cases
            // below already handle the touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const Vector2 at = mapping_.WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A finger already holds the primary pointer; the mouse waits its turn.
                if (mouseHeld_ || FingerHoldsPrimary()) break;
                mouseHeld_ = true;
                input().Queue(InputEvent::Down(at, 0));
            } else if (mouseHeld_) {
                // Only a press that was queued gets its release queued. A press refused because a
                // finger held pointer 0 leaves mouseHeld_ false, so no stray Up ends the finger's
                // touch.
                mouseHeld_ = false;
                input().Queue(InputEvent::Up(at, 0));
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // Moves are queued without a button held too, but not while a finger owns pointer 0,
            // or the two positions would mix.
            if (event.motion.which == SDL_TOUCH_MOUSEID || FingerHoldsPrimary()) break;
            input().Queue(InputEvent::Move(
                mapping_.WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
            if (!window) break;
            // SDL reports finger positions as fractions of the window, so its size is needed: 0.5
            // across a window 400 wide is 200.
            int windowWidth = 0;
            int windowHeight = 0;
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
            const Vector2 at = mapping_.WindowToScreen(event.tfinger.x * static_cast<float>(windowWidth),
                                                       event.tfinger.y * static_cast<float>(windowHeight));
            const std::int64_t finger = event.tfinger.fingerId;
            // Only a finger going down may claim a pointer; a motion or lift of an unknown finger
            // yields -1 and is dropped.
            const int pointer = PointerForFinger(finger, event.type == SDL_FINGERDOWN);
            if (pointer < 0) break;
            if (event.type == SDL_FINGERDOWN) {
                input().Queue(InputEvent::Down(at, pointer));
            } else if (event.type == SDL_FINGERMOTION) {
                input().Queue(InputEvent::Move(at, pointer));
            } else {
                input().Queue(InputEvent::Up(at, pointer));
                // Erased only after the Up is queued, which frees the number for the next finger.
                fingers_.erase(finger);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN) {
                // A held key sends repeated key-down events; only the first one counts as a press.
                if (!event.key.repeat) input().Queue(InputEvent::PressKey(key));
            } else {
                input().Queue(InputEvent::ReleaseKey(key));
            }
            break;
        }
        case SDL_TEXTINPUT: input().Queue(InputEvent::Typed(event.text.text)); break;
        default: break;
    }
}

void SdlInputPump::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Starts from the current resolution so that its fields other than width and height
            // are kept.
            Resolution resolution = Screen::CurrentResolution();
            resolution.width = event.window.data1;
            resolution.height = event.window.data2;
            Screen::SetResolution(resolution);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE: app_.Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            UpdateBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            UpdateBackground();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            UpdateBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            UpdateBackground();
            break;
        default: break;
    }
}

// Acts only on differences, so repeated events change nothing: when focus loss is followed by
// minimising, the first event already pauses and the second finds the application paused. A window
// restored without focus stays paused, because either flag alone means background.
void SdlInputPump::UpdateBackground() {
    const bool background = !focused_ || minimized_;
    if (!focused_ && app_.isFocused()) app_.SetFocused(false);
    if (background != app_.isPaused()) app_.SetPaused(background);
    if (focused_ && !app_.isFocused()) app_.SetFocused(true);
}

}  // namespace engine
