#pragma once
// How testers reach the developer panel. Install registers the panel and
// gives the front yard its (always hidden) button's action; EnableKey makes
// a key toggle the panel in a desktop build started for testing (the game
// program's --developer option). A player's build never enables the key.
#include "engine/input/KeyCode.h"

namespace engine {
class Application;
}

class GMPanel;

class DeveloperPanel {
public:
    static constexpr engine::KeyCode kToggleKey = engine::KeyCode::F12;

    static void Install();
    // GMPanel on Level2 with the fade-in; null while there is no panel
    // manager or the game is being torn down for a restart.
    static GMPanel* Open();
    // Hides the panel when it is shown, else opens it.
    static void Toggle();
    // From now on the toggle key works in this application (restarts included).
    static void EnableKey(engine::Application& app);
};
