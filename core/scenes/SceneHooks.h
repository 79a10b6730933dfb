#pragma once
// What the scene components ask of the screens, built later: whether a
// tutorial step is guiding (the house camera does not turn then). The
// tutorial host installs it; the default says no step guides.
#include <functional>

struct SceneHooks {
    static inline std::function<bool()> isGuiding;

    static bool IsGuiding() { return isGuiding ? isGuiding() : false; }
    static void Reset() { isGuiding = nullptr; }
};
