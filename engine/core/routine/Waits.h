#pragma once
// What a frame-stepped routine can co_await, besides another Routine and an
// engine::AsyncOperation. Every wait lasts at least until the next frame,
// except WaitForEndOfFrame, which resumes after this frame's render.
#include <functional>

namespace engine {

struct NextFrame {};
struct WaitFrames {
    int frames = 1;
};
struct WaitForEndOfFrame {};
// Scaled game time: stands still while the time scale is 0.
struct WaitForSeconds {
    double seconds = 0.0;
};
// Real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds = 0.0;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

}  // namespace engine
