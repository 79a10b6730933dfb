#pragma once
// The host application chosen at start-up, and its messages back to the game.
//
// A message names an object of the game, one of its methods and one text
// argument, as a phone host addresses the game. It is delivered on the main
// thread through the main-thread queue, at the start of a later frame, never
// inside the call that caused it, and to whichever receiver holds that
// object's name at delivery: after a restart the new bridge hears what the
// host says. A message for a name nobody holds is dropped with a warning.
#include <functional>
#include <memory>
#include <string>

#include "engine/host/HostActivity.h"

namespace engine::host {

class HostMessages {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& argument)>;

    // The host the game runs in; null when there is none (the editor, a plain
    // test), and then every host call is skipped. Returns the one before.
    static std::shared_ptr<HostActivity> Install(std::shared_ptr<HostActivity> host);
    static HostActivity* Current();

    // Held by the receiving object while it lives; a later holder of the same
    // name replaces it. Returns a key for Release.
    static int Receive(const std::string& objectName, Receiver receiver);
    // Only the holder with that key lets go.
    static void Release(const std::string& objectName, int key);

    // Safe from any thread.
    static void Send(const std::string& objectName, const std::string& method, const std::string& argument = {});

    // Messages sent to the game's bridge object by the desktop and scripted hosts.
    static constexpr const char* kBridgeObject = "AndroidController";

    // Host and receivers back to none (tests).
    static void Reset();
};

}  // namespace engine::host
