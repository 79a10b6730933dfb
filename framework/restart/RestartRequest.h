#pragma once
// A restart asked for inside a frame (a button, a bus handler, a panel's
// initialisation, a server answer) tears the game down at the frame's safe
// point: after every callback of the frame and its deferred destruction,
// before scene loads. Nothing whose call is still on the stack is freed under
// it, so callers need no "am I still alive" checks after a call that may
// restart; the main scene the teardown asks for loads in the same frame.
//
// One restart per safe point: asked again before the waiting teardown ran,
// the request joins it and its own teardown is dropped.
#include <functional>

class RestartRequest {
public:
    // Asks for the teardown; false when a restart is already waiting. Asked
    // outside a frame it runs at the next frame's safe point; without an
    // application there is no frame to wait for and it runs at once.
    static bool Ask(std::function<void()> teardown);
    // A teardown is waiting for its safe point.
    static bool IsPending();
};
