// woodcarver: the game. It opens a window with sound and plays against the
// game server its settings name; --headless runs the same game without a
// window (tests and measurements), on the real clock or a manual one, with
// scripted input.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "GameOptions.h"
#include "GameWiring.h"
#include "devtools/gm/DeveloperPanel.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Clock.h"
#include "engine/host/HostDialogs.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SdlWindowRenderer.h"
#include "online/boot/UIRoot.h"

namespace {

// Reads the whole file before parsing it. A file that cannot be opened and a script that does not
// parse both leave their reason in error, and main treats them alike.
std::optional<engine::InputScript> ReadInput(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return engine::InputScript::Parse(text.str(), &error);
}

// False as well while no boot screen exists, so it can be asked after every frame from the first
// on.
bool Started() {
    const UIRoot* boot = UIRoot::Instance();
    return boot && boot->LoginState == UIRoot::kStarted;
}

}  // namespace

// Exit codes: 0 for a normal end or --help, 1 when the window or the screenshot fails, 2 for bad
// arguments or an unusable input script, 3 when --quit-when-started ended without a start.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<GameOptions> options = GameOptions::Parse(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::cerr << "woodcarver: " << error << "\n";
        (error.empty() ? std::cout : std::cerr) << GameOptions::Usage();
        return error.empty() ? 0 : 2;
    }
    // A failure here does not stop the game.
    std::error_code ignored;
    std::filesystem::create_directories(options->userData, ignored);

    GameWiringSettings wiring;
    wiring.assets = options->assets;
    wiring.data = options->data;
    wiring.userData = options->userData;
    wiring.server = options->settings.server;
    wiring.privacy = options->settings.privacy;
    // Headless there is nobody to answer the host's dialogs: they are cancelled.
    if (options->headless) wiring.dialogs = std::make_shared<engine::host::ScriptedDialogs>();
    GameWiring::Install(wiring);

    engine::ApplicationSettings settings;
    if (!options->manualClock) settings.clock = std::make_unique<engine::RealClock>();
    engine::Application app(std::move(settings));
    // A manual clock is given today's date once, before the first frame; on the real clock there
    // is nothing to set.
    if (engine::ManualClock* manual = app.manualClock()) manual->SetUtcNow(std::chrono::system_clock::now());

    engine::SdlWindowRenderer* window = nullptr;
    if (!options->headless) {
        engine::SdlWindowOptions windowOptions;
        windowOptions.title = "Woodcarver";
        windowOptions.width = options->settings.width;
        windowOptions.height = options->settings.height;
        window = engine::InstallSdlWindow(app, windowOptions);
        if (!window) {
            std::cerr << "woodcarver: no window could be opened (try --headless)\n";
            return 1;
        }
        if (!options->settings.mute) {
            // If no mixer can be created, the game goes on without sound instead of ending.
            if (auto mixer = engine::SdlMixerBackend::Create()) engine::AudioBackend::Install(std::move(mixer));
        }
    }
    if (!options->inputScript.empty()) {
        std::optional<engine::InputScript> script = ReadInput(options->inputScript, error);
        if (!script) {
            std::cerr << "woodcarver: " << error << "\n";
            return 2;
        }
        // Handed over before Boot, so the script is in place when the first frame runs.
        engine::InputSystem::For(app).Play(std::move(*script));
    }

    if (options->developer) DeveloperPanel::EnableKey(app);
    GameWiring::Boot(app, wiring);
    // Wall time, not the application's clock: on the manual clock 60 frames count as 2 s however
    // long they really took.
    const auto begun = std::chrono::steady_clock::now();
    long frames = 0;
    bool reported = false;
    // A negative limit runs until quit; a limit of 0 runs no frame at all.
    while (!app.IsQuitRequested() && (options->frames < 0 || frames < options->frames)) {
        const double frameStart = app.clock().Now();
        app.Step();
        ++frames;
        if (!reported && Started()) {
            reported = true;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            std::cout << "woodcarver: started after " << frames << " frames, " << seconds << " s\n" << std::flush;
            if (options->quitWhenStarted) break;
        }
        const int rate = app.targetFrameRate();
        // Waits for the rest of the frame, counted from its start: at 30 frames a second a step of
        // 10 ms leaves about 23 ms. The rate is read anew each frame, and 0 or less means no
        // waiting.
        if (rate > 0) app.clock().SleepUntil(frameStart + 1.0 / rate);
    }
    // Taken before the hooks are removed. Headless there is no window, so the option has no
    // effect.
    if (window && !options->screenshot.empty() && !window->SaveScreenshot(options->screenshot)) return 1;
    GameWiring::Uninstall();
    // Reached with 3 when a quit request or the frame limit ended the loop before the game had
    // started.
    return options->quitWhenStarted && !reported ? 3 : 0;
}
