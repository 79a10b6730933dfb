#pragma once
// The input of one application, advanced once per frame by the
// application's input poller: events queued since the last frame (from a
// window) and the current frame of an input script become this frame's
// touches, primary-pointer transitions, key transitions and typed text.
// A touch that goes down and up within one frame is held for one frame so
// every press is seen as a Began frame followed by an Ended frame.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Application;
class InputScript;

class InputSystem {
public:
    explicit InputSystem(Application& app);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current application's input (made on first use).
    static InputSystem& Current();
    static InputSystem& For(Application& app);

    // Thread-safe: a window thread may queue; applied at the next frame.
    void Queue(InputEvent event);
    // Plays a script from the next frame on, replacing any script playing.
    void Play(InputScript script);
    bool IsScriptPlaying() const;
    // Runs after each poll, before components update (the UI event pass).
    void AddPostPollHook(std::function<void()> hook);

    // This frame's state.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A copy of the touch at index; a default touch when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && primaryDown_; }
    bool GetMouseButton(int button) const { return button == 0 && primaryHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && primaryUp_; }
    Vector2 mousePosition() const { return primaryPosition_; }
    Vector2 primaryDownPosition() const { return primaryDownPosition_; }
    Vector2 primaryUpPosition() const { return primaryUpPosition_; }
    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool anyKeyDown() const;
    // Characters typed this frame, UTF-8.
    const std::string& inputString() const { return typed_; }

    // Advances one frame (the poller calls it; tests normally just step the app).
    void Poll();
    void OnLateFrame() {}

private:
    static std::size_t Index(KeyCode key) {
        const auto i = static_cast<std::size_t>(key);
        return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
    }
    void BeginFrame();
    void Apply(const InputEvent& event, std::vector<InputEvent>& deferred);
    Touch* FindTouch(int pointerId);

    mutable std::mutex queueMutex_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> deferred_;
    std::unique_ptr<InputScript> script_;
    std::vector<std::function<void()>> postPollHooks_;

    std::vector<Touch> touches_;
    std::vector<int> beganThisFrame_;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::string typed_;
    bool primaryDown_ = false;
    bool primaryHeld_ = false;
    bool primaryUp_ = false;
    Vector2 primaryPosition_;
    Vector2 primaryDownPosition_;
    Vector2 primaryUpPosition_;
};

}  // namespace engine
