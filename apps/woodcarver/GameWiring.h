#pragma once
// Everything the client sets up before its main scene loads, shared by the
// program and the tests that boot it: every component registered for the
// scene and template files, every hook between the layers, the host
// application, the resource roots (the assets, then the build's data with
// the place scenes), and the settings applied to each new main scene (a
// restart loads it again).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/host/HostDialogs.h"

struct GameWiringSettings {
    std::filesystem::path assets;
    std::filesystem::path data;
    std::filesystem::path userData;
    // Empty: the build's addresses.
    std::string server;
    std::string privacy;
    // Null: the desktop host draws its dialogs in the game's window.
    std::shared_ptr<engine::host::HostDialogs> dialogs;
};

class GameWiring {
public:
    // Registers and installs everything; once per process (or after Uninstall).
    static void Install(const GameWiringSettings& settings);
    static void Uninstall();
    // Uninstall, and the process-wide state a run leaves behind (the cipher
    // key, the slots, the bus, the panel stack) back to a fresh process's:
    // for running the game more than once in one process (tests, benchmarks).
    static void ResetProcessState();
    // Points the application at the resources, applies the settings to each
    // main scene that loads and loads "Main".
    static void Boot(engine::Application& app, const GameWiringSettings& settings);
};
