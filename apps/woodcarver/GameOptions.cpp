/*
 * Builds the client's options in layers: built-in defaults, then the settings file, then the
 * command line. The arguments are read before the file, because --user-data decides which folder
 * the file is looked for in. Values that both can hold therefore wait in local optionals and are
 * laid over the file's at the end. Parse writes to error only on failure and never clears it, so
 * the caller has to pass in an empty string to tell --help from a mistake.
 */
#include "GameOptions.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/json/RecordSerializer.h"

#ifndef WOODCARVER_ASSETS_ROOT
// Without a path from the build, the folder is looked up relative to the working directory.
#define WOODCARVER_ASSETS_ROOT "assets"
#endif
#ifndef WOODCARVER_PACKED_DATA_ROOT
#define WOODCARVER_PACKED_DATA_ROOT "data"
#endif

// A variable that is set but empty counts as unset and falls through to the next choice; with
// neither usable, the folder lies under the working directory. This only works out the path and
// creates nothing.
std::filesystem::path GameOptions::DefaultUserData() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "woodcarver";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/woodcarver";
    }
    return std::filesystem::current_path() / "woodcarver-data";
}

std::string GameOptions::Usage() {
    return "usage: woodcarver [options]\n"
           "  --server URL         game server's base address (ending in /)\n"
           "  --privacy URL        privacy page address\n"
           "  --user-data DIR      saves, preferences and credentials (default: the user's data folder)\n"
           "  --assets DIR         templates and scenes\n"
           "  --data DIR           packed tables, dialogue files and place scenes\n"
           "  --headless           no window and no sound\n"
           "  --clock real|manual  headless clock (manual: 1/30 s per frame without waiting)\n"
           "  --input FILE         scripted input, one step per line (tap X Y, wait N, type TEXT, ...)\n"
           "  --frames N           stop after N frames\n"
           "  --quit-when-started  stop once the first playable screen is up\n"
           "  --screenshot FILE    write the last frame as a PNG (window only)\n"
           "  --width N --height N window size in points\n"
           "  --mute               no sound\n"
           "  --developer          for testers: F12 opens and hides the developer panel\n"
           "Settings: <user-data>/woodcarver.json {\"server\", \"privacy\", \"width\", \"height\", \"mute\"}.\n";
}

std::optional<GameOptions> GameOptions::Parse(int argc, char** argv, std::string& error) {
    GameOptions options;
    options.assets = WOODCARVER_ASSETS_ROOT;
    options.data = WOODCARVER_PACKED_DATA_ROOT;
    options.userData = DefaultUserData();
    // Kept apart from options.settings, which the file fills later and would overwrite. An
    // optional left empty means the option was not given, so the file's value or the default
    // stands.
    std::optional<std::string> server, privacy;
    std::optional<int> width, height;
    bool mute = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as it stands and moves i onto it, so that the loop does not read
        // the value as an option of its own.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Generic because it fills both int and long targets. A negative number is refused, so -1
        // in frames can only mean that no limit was given.
        const auto number = [&](auto& out) {
            std::string text;
            if (!value(text)) return false;
            try {
                std::size_t used = 0;
                const long parsed = std::stol(text, &used);
                // stol stops at the first character it cannot use: for "12px" used is 2 but the
                // size is 4, so the text is refused. The throw lands in the same handler as stol's
                // own errors for text without a number or out of range.
                if (used != text.size() || parsed < 0) throw std::invalid_argument(text);
                // decltype of *&out is a reference type; stripping the reference leaves the
                // target's own type to cast to.
                out = static_cast<std::remove_reference_t<decltype(*&out)>>(parsed);
            } catch (const std::exception&) {
                error = arg + " takes a whole number, not " + text;
                return false;
            }
            return true;
        };
        std::string text;
        // Ends the parse at once with error untouched; arguments after it are not looked at, while
        // a mistake before it has already been reported.
        if (arg == "--help" || arg == "-h") return std::nullopt;
        if (arg == "--server") {
            if (!value(text)) return std::nullopt;
            server = text;
        } else if (arg == "--privacy") {
            if (!value(text)) return std::nullopt;
            privacy = text;
        } else if (arg == "--user-data") {
            if (!value(text)) return std::nullopt;
            options.userData = text;
        } else if (arg == "--assets") {
            if (!value(text)) return std::nullopt;
            options.assets = text;
        } else if (arg == "--data") {
            if (!value(text)) return std::nullopt;
            options.data = text;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--clock") {
            if (!value(text)) return std::nullopt;
            if (text != "real" && text != "manual") {
                error = "--clock is real or manual";
                return std::nullopt;
            }
            options.manualClock = text == "manual";
        } else if (arg == "--input") {
            if (!value(text)) return std::nullopt;
            options.inputScript = text;
        } else if (arg == "--frames") {
            if (!number(options.frames)) return std::nullopt;
        } else if (arg == "--quit-when-started") {
            options.quitWhenStarted = true;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            options.screenshot = text;
        } else if (arg == "--width") {
            int w = 0;
            if (!number(w)) return std::nullopt;
            width = w;
        } else if (arg == "--height") {
            int h = 0;
            if (!number(h)) return std::nullopt;
            height = h;
        } else if (arg == "--mute") {
            mute = true;
        } else if (arg == "--developer") {
            options.developer = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.manualClock && !options.headless) {
        error = "--clock manual needs --headless";
        return std::nullopt;
    }
    const std::filesystem::path file = options.userData / "woodcarver.json";
    // A file that cannot be opened is no error and leaves the defaults in place. One that opens
    // but does not parse stops the start with the reason.
    if (std::ifstream in(file); in) {
        std::stringstream content;
        content << in.rdbuf();
        std::string reason;
        if (!engine::json::ReadRecord(content.str(), options.settings, &reason)) {
            error = file.string() + " cannot be read: " + reason;
            return std::nullopt;
        }
    }
    if (server) options.settings.server = *server;
    if (privacy) options.settings.privacy = *privacy;
    if (width) options.settings.width = *width;
    if (height) options.settings.height = *height;
    // The option can only switch the sound off: a file that says mute stays mute without it.
    if (mute) options.settings.mute = true;
    if (!options.settings.server.empty() && options.settings.server.back() != '/') options.settings.server += '/';
    return options;
}
