#pragma once
// The renderer for play: a resizable window that shows, every frame, the 3D
// places' stand-ins and then the UI draw list, drawn at the screen's
// resolution and scaled into the window. It measures texts with the font it
// draws them with and feeds the window's input and events to the
// application. Under SDL's "dummy" video driver the frame is drawn all the
// same, offscreen, so tests and screenshots can read it.
//
//   auto* window = InstallSdlWindow(app, {.title = "Preview"});
//   if (!window) ...;          // the error is logged; the app stays headless
//   app.Run();
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Renderer.h"
#include "engine/render/FrameImage.h"
#include "engine/render/PaintItem.h"
#include "engine/render/WindowMapping.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class FontLibrary;
class Painter;
class SdlInputPump;
class SdlSession;
class UiRuntime;

struct SdlWindowOptions {
    std::string title = "Woodcarver";
    // The window's size in points; the screen takes this resolution when the window opens.
    int width = 375;
    int height = 667;
    bool resizable = true;
    // Drawn but never shown (screenshots on a desktop).
    bool hidden = false;
    // A font file to use instead of searching for one.
    std::filesystem::path fontPath;
};

class SdlWindowRenderer final : public Renderer {
public:
    explicit SdlWindowRenderer(SdlWindowOptions options = {});
    ~SdlWindowRenderer() override;
    SdlWindowRenderer(const SdlWindowRenderer&) = delete;
    SdlWindowRenderer& operator=(const SdlWindowRenderer&) = delete;

    // Opens the window and its drawing surface; false, with error(), when SDL cannot.
    // Without a usable font the window still opens: texts are not drawn and fontError() says why.
    bool Open();
    bool isOpen() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& fontError() const { return fontError_; }

    // Makes app take its input from this window and measure texts with its font.
    void Attach(Application& app);
    void Render(Application& app) override;

    void SetTitle(const std::string& title);
    SDL_Window* window() const { return window_; }
    const WindowMapping& mapping() const { return mapping_; }
    std::shared_ptr<FontLibrary> fonts() const { return fonts_; }
    std::uint64_t frames() const { return frames_; }

    // The last drawn frame at the screen's resolution; empty before the first frame.
    FrameImage ReadFrame();
    // The last drawn frame as a PNG; false (and a log line) when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    bool EnsureFrame(int width, int height);
    void UpdateMapping();

    SdlWindowOptions options_;
    std::shared_ptr<SdlSession> session_;
    std::shared_ptr<FontLibrary> fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<SdlInputPump> pump_;
    WindowMapping mapping_;
    std::string error_;
    std::string fontError_;
    std::uint64_t frames_ = 0;
    // What the UI's draw list became, kept while the list stays the same.
    std::vector<PaintItem> uiItems_;
    const UiRuntime* uiItemsFor_ = nullptr;
    std::uint64_t uiItemsVersion_ = 0;
};

// Opens a window renderer and makes it app's renderer and input; null, with
// the reason logged, when no window can be opened (app keeps its renderer).
SdlWindowRenderer* InstallSdlWindow(Application& app, SdlWindowOptions options = {});

}  // namespace engine
