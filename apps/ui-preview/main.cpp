// ui-preview: shows one UI template in a window, or draws it offscreen and
// writes a PNG, so screens can be looked at while they are being built.
#include <cstdlib>
#include <iostream>
#include <memory>

#include "PreviewCanvas.h"
#include "PreviewOptions.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Clock.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/UiComponents.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = PreviewOptions::Parse(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::cerr << "ui-preview: " << error << "\n";
        std::cerr << PreviewOptions::Usage();
        return error.empty() ? 0 : 2;
    }
    const bool screenshot = !options->screenshot.empty();
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // A screenshot needs no screen: without one the frame is drawn offscreen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (screenshot && !hasDisplay && (!driver || !*driver)) setenv("SDL_VIDEODRIVER", "dummy", 1);

    engine::RegisterUiComponents();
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
    if (!PreviewCanvas::Show(app, options->templatePath, error)) {
        std::cerr << "ui-preview: " << error << "\n";
        return 1;
    }
    if (screenshot) {
        app.StepFrames(options->frames);
        if (!window->SaveScreenshot(options->screenshot)) return 1;
        std::cout << "ui-preview: wrote " << options->screenshot.string() << " (" << window->mapping().frameWidth << "x"
                  << window->mapping().frameHeight << ", " << options->frames << " frames)\n";
        return 0;
    }
    app.Run();
    return 0;
}
