// ui-preview: shows one UI template in a window, or draws it offscreen and
// writes a PNG, so screens can be looked at while they are being built. The
// engine's, the framework's and the game's components are all known, texts
// by id come from the packed tables in the chosen language, and the
// framework's pop-ups can be opened the way the game opens them.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "PreviewCanvas.h"
#include "PreviewOptions.h"
#include "PreviewSamples.h"
#include "core/audio/GameAudio.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/tables/DocModel.h"
#include "devtools/DevtoolsSetup.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Clock.h"
#include "engine/io/Paths.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/FrameworkSetup.h"
#include "framework/hooks/FrameworkHooks.h"
#include "core/scenes/WorldComponents.h"
#include "online/boot/BootSetup.h"
#include "online/server/ServerSetup.h"
#include "screens/ScreensSetup.h"

#ifndef WOODCARVER_PACKED_DATA_ROOT
#define WOODCARVER_PACKED_DATA_ROOT ""
#endif

namespace {

void RegisterComponents() {
    FrameworkSetup::RegisterComponents();
    GameAudio::RegisterComponents();
    RegisterWorldComponents();
    RegisterServerComponents();
    RegisterBootComponents();
    ScreensSetup::RegisterComponents();
    DevtoolsSetup::RegisterComponents();
}

// Texts, pictures and the language the way the game feeds them to the
// framework, with the language fixed to the one asked for.
void InstallTexts(const PreviewOptions& options) {
    const std::filesystem::path data = options.data.empty() ? std::filesystem::path(WOODCARVER_PACKED_DATA_ROOT)
                                                            : options.data;
    engine::Paths::SetDataRoot(std::filesystem::absolute(data).string());
    InstallFrameworkHooks();
    const int language = options.language;
    FrameworkHooks::SetTextById([language](int docId) { return DocModel::Instance().GetDocFastById(docId, language); });
    FrameworkHooks::SetCurrentLanguage([language] { return language; });
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = PreviewOptions::Parse(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::cerr << "ui-preview: " << error << "\n";
        (error.empty() ? std::cout : std::cerr) << PreviewOptions::Usage(PreviewOptions::RootOf(argc, argv));
        return error.empty() ? 0 : 2;
    }
    const bool screenshot = !options->screenshot.empty();
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // A screenshot needs no screen: without one the frame is drawn offscreen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (screenshot && !hasDisplay && (!driver || !*driver)) setenv("SDL_VIDEODRIVER", "dummy", 1);

    RegisterComponents();
    InstallTexts(*options);
    engine::ApplicationSettings settings;
    settings.resourceRoot = options->root;
    // Screenshots step a fixed 1/30 s per frame, so the same frame count always gives the same picture.
    if (!screenshot) settings.clock = std::make_unique<engine::RealClock>();
    engine::Application app(std::move(settings));

    engine::SdlWindowOptions windowOptions;
    windowOptions.title = "ui-preview: " + options->templatePath;
    windowOptions.width = options->width;
    windowOptions.height = options->height;
    engine::SdlWindowRenderer* window = engine::InstallSdlWindow(app, windowOptions);
    if (!window) {
        std::cerr << "ui-preview: no window could be opened\n";
        return 1;
    }
    const bool shown = options->textDoc >= 0
                           ? PreviewSamples::Open(options->templatePath, options->textDoc, options->titleDoc, error)
                           : PreviewCanvas::Show(app, options->templatePath, error) != nullptr;
    if (!shown) {
        std::cerr << "ui-preview: " << error << "\n";
        return 1;
    }
    if (screenshot) {
        app.StepFrames(options->frames);
        std::error_code ignored;
        if (options->screenshot.has_parent_path()) {
            std::filesystem::create_directories(options->screenshot.parent_path(), ignored);
        }
        if (!window->SaveScreenshot(options->screenshot)) return 1;
        std::cout << "ui-preview: wrote " << options->screenshot.string() << " (" << window->mapping().frameWidth << "x"
                  << window->mapping().frameHeight << ", " << options->frames << " frames)\n";
        return 0;
    }
    app.Run();
    return 0;
}
