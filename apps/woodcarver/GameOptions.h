#pragma once
// The client's settings: a settings file ("woodcarver.json" in the user's
// data folder, every key optional) under the command line's options.
//
//   woodcarver [--server URL] [--privacy URL] [--data DIR] [--assets DIR]
//              [--user-data DIR] [--headless] [--clock real|manual]
//              [--input FILE] [--frames N] [--quit-when-started]
//              [--screenshot FILE] [--width N] [--height N] [--mute]
//              [--developer]
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/Record.h"

struct GameSettingsFile {
    // The game server's base address, ending in "/"; empty: the build's.
    std::string server;
    std::string privacy;
    int width = 375;
    int height = 667;
    bool mute = false;
};
ENGINE_JSON_RECORD(GameSettingsFile, server, privacy, width, height, mute)

struct GameOptions {
    GameSettingsFile settings;
    std::filesystem::path assets;    // templates and scenes
    std::filesystem::path data;      // packed tables, dialogue files and place scenes
    std::filesystem::path userData;  // saves, preferences, credentials
    bool headless = false;
    bool manualClock = false;        // headless only: 1/30 s per frame, no waiting
    std::filesystem::path inputScript;
    long frames = -1;                // stop after this many frames (-1: run until quit)
    bool quitWhenStarted = false;
    std::filesystem::path screenshot;  // written when the run ends (window only)
    bool developer = false;            // testers: F12 toggles the developer panel

    // Nothing (and the reason in error; empty for --help) when the line cannot be read.
    static std::optional<GameOptions> Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
    // The user's data folder: $XDG_DATA_HOME/woodcarver or ~/.local/share/woodcarver.
    static std::filesystem::path DefaultUserData();
};
