/*
 * Draws each frame into an offscreen texture at the screen's resolution, then copies it scaled
 * into the window. Open has to succeed first, as it creates the session, window, SDL renderer,
 * fonts and painter that the rest depends on; Attach then connects input and text measuring to the
 * application. Render refreshes mapping_, which the input pump holds by reference, so pointer
 * positions follow the picture's placement. The texture outlives the presentation, which is what
 * lets ReadFrame and SaveScreenshot fetch the last frame afterwards.
 */
#include "engine/render/SdlWindowRenderer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PerApplication.h"
#include "engine/io/Screen.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontLocator.h"
#include "engine/render/Painter.h"
#include "engine/render/ScenePaintItems.h"
#include "engine/render/SdlInputPump.h"
#include "engine/render/SdlSession.h"
#include "engine/render/TtfTextMeasurer.h"
#include "engine/render/UiPaintItems.h"
#include "engine/ui/UiRuntime.h"

namespace engine {
namespace {

// Upper limit for the sides of both the window requested in Open and the frame texture; a side of
// 10000 is cut to 8192.
constexpr int kMaxFrameSide = 8192;

}  // namespace

SdlWindowRenderer::SdlWindowRenderer(SdlWindowOptions options) : options_(std::move(options)) {}

// The order matters: the painter goes before the SDL renderer it draws with, the texture before
// its renderer, and the renderer before its window. Fonts and session come last, because letting
// go of the last session reference shuts SDL down.
SdlWindowRenderer::~SdlWindowRenderer() {
    pump_.reset();
    painter_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    fonts_.reset();
    session_.reset();
}

bool SdlWindowRenderer::Open() {
    // A second call on an open window changes nothing. The failure paths below undo what was made,
    // so Open can be tried again after one.
    if (renderer_) return true;
    session_ = SdlSession::Acquire(error_);
    if (!session_) return false;
    Uint32 flags = options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int width = std::clamp(options_.width, 1, kMaxFrameSide);
    const int height = std::clamp(options_.height, 1, kMaxFrameSide);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = std::string("No window could be opened: ") + SDL_GetError();
        session_.reset();
        return false;
    }
    // The index -1 lets SDL pick the first driver that supports the flags. Target textures are
    // required because every frame is drawn into one.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Without a graphics card (or a display) the software renderer draws the same frame.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error_ = std::string("No drawing surface could be made for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        session_.reset();
        return false;
    }

    int shownWidth = width;
    int shownHeight = height;
    // The system may grant another size than the one requested, so the screen takes the size the
    // window really has.
    SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
    Resolution resolution = Screen::CurrentResolution();
    resolution.width = shownWidth;
    resolution.height = shownHeight;
    Screen::SetResolution(resolution);

    std::string fontError;
    if (auto files = FontLocator::Find(options_.fontPath, fontError)) {
        fonts_ = FontLibrary::Open(*files, session_, fontError);
    }
    // Reached with null fonts whether no file was found or the file did not open; fontError holds
    // the reason in both cases. This is no failure of Open.
    if (!fonts_) {
        fontError_ = fontError;
        LogSink::Write(LogSeverity::Error, "Texts will not be drawn. " + fontError_);
    }
    painter_ = std::make_unique<Painter>(renderer_, fonts_);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    LogSink::Write(LogSeverity::Info, "Window " + std::to_string(shownWidth) + "x" + std::to_string(shownHeight) + " on " +
                                          SdlSession::VideoDriver() + " (" + (info.name ? info.name : "?") + "), font " +
                                          (fonts_ ? fonts_->familyName() + " from " + fonts_->files().regular.string()
                                                  : std::string("none")));
    // SDL sends text input events only while text input is started; the pump turns them into typed
    // text.
    SDL_StartTextInput();
    // Fills the mapping before the first Render, so pointer events that arrive earlier are already
    // placed correctly.
    UpdateMapping();
    return true;
}

void SdlWindowRenderer::Attach(Application& app) {
    pump_ = std::make_shared<SdlInputPump>(app, mapping_);
    // The input system installs its own poller when first made; made now, it cannot replace this one later.
    InputSystem::For(app);
    Application* target = &app;
    // The poller holds the pump weakly: once this renderer is gone it skips the window's events
    // and still polls the input system. The pump runs first so that events waiting now are queued
    // before that poll.
    std::weak_ptr<SdlInputPump> weak = pump_;
    app.SetInputPoller([target, weak] {
        if (auto pump = weak.lock()) pump->Pump();
        InputSystem::For(*target).Poll();
    });
    // The measurer shares ownership of the fonts. Without fonts the UI keeps the measurer it has.
    if (fonts_) UiRuntime::For(app).SetTextMeasurer(std::make_unique<TtfTextMeasurer>(fonts_));
}

// Before Open the title is only stored, and the window is then created with it.
void SdlWindowRenderer::SetTitle(const std::string& title) {
    options_.title = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindowRenderer::EnsureFrame(int width, int height) {
    width = std::clamp(width, 1, kMaxFrameSide);
    height = std::clamp(height, 1, kMaxFrameSide);
    // Compares the clamped sizes, so a screen beyond the limit does not rebuild its texture at
    // every frame.
    if (frame_ && width == frameWidth_ && height == frameHeight_) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frame_) {
        LogSink::Write(LogSeverity::Error, "The frame of " + std::to_string(width) + "x" + std::to_string(height) +
                                               " cannot be made: " + SDL_GetError());
        // frame_ is null here as well, so the next call tries again.
        frameWidth_ = frameHeight_ = 0;
        return false;
    }
    // Without blending, the copy into the window replaces its pixels whatever alpha the frame has
    // gathered.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

void SdlWindowRenderer::UpdateMapping() {
    int outputWidth = 0;
    int outputHeight = 0;
    // The output size is in pixels and the window size in points; they can differ on high-density
    // displays, so both go into the mapping.
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Resolution screen = Screen::CurrentResolution();
    mapping_ = WindowMapping::Fit(screen.width, screen.height, outputWidth, outputHeight, windowWidth);
}

void SdlWindowRenderer::Render(Application& app) {
    if (!renderer_) return;
    ++frames_;
    const Resolution screen = Screen::CurrentResolution();
    if (!EnsureFrame(screen.width, screen.height)) return;

    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    painter_->BeginFrame(frameWidth_, frameHeight_);
    for (const PaintItem& item : ScenePaintItems::Build(app)) painter_->Paint(item);
    if (UiRuntime* ui = PerApplication<UiRuntime>::Find(app)) {
        const DrawList& list = ui->BuildDrawList();
        // The version is read after BuildDrawList so that it belongs to the list just built. The
        // UI object is compared too, since another one could have the same version number.
        if (ui != uiItemsFor_ || ui->drawListVersion() != uiItemsVersion_) {
            uiItems_ = UiPaintItems::From(list, app.resources());
            uiItemsFor_ = ui;
            uiItemsVersion_ = ui->drawListVersion();
        }
        for (const PaintItem& item : uiItems_) painter_->Paint(item);
    }
    painter_->EndFrame();

    SDL_SetRenderTarget(renderer_, nullptr);
    // Must come before the placement below is computed, because the window may have changed size
    // since the last frame.
    UpdateMapping();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // A 375x667 frame at scale 2 covers 750x1334 from the offset; whatever it leaves uncovered
    // stays black from the clear.
    const SDL_FRect shown{mapping_.offsetX, mapping_.offsetY, static_cast<float>(frameWidth_) * mapping_.scale,
                          static_cast<float>(frameHeight_) * mapping_.scale};
    SDL_RenderCopyF(renderer_, frame_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
}

FrameImage SdlWindowRenderer::ReadFrame() {
    FrameImage image;
    if (!renderer_ || !frame_ || frames_ == 0) return image;
    image.width = frameWidth_;
    image.height = frameHeight_;
    image.pixels.resize(static_cast<std::size_t>(frameWidth_) * static_cast<std::size_t>(frameHeight_));
    SDL_SetRenderTarget(renderer_, frame_);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), frameWidth_ * 4);
    // The window becomes the target again before the result is checked, so a failed read does not
    // leave drawing directed at the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
        LogSink::Write(LogSeverity::Error, std::string("The frame cannot be read back: ") + SDL_GetError());
        return {};
    }
    return image;
}

bool SdlWindowRenderer::SaveScreenshot(const std::filesystem::path& file) {
    FrameImage image = ReadFrame();
    if (image.empty()) {
        LogSink::Write(LogSeverity::Error, "No frame to save as " + file.string());
        return false;
    }
    // The surface borrows the pixels of image instead of copying them, so image must live until
    // the surface is freed. A row is width * 4 bytes, 1500 for a width of 375.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LogSink::Write(LogSeverity::Error, std::string("The frame cannot be saved: ") + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) LogSink::Write(LogSeverity::Error, "The screenshot " + file.string() + " cannot be written: " + IMG_GetError());
    return saved;
}

// The application takes ownership of the renderer; the returned pointer only refers to it and is
// valid as long as the application keeps it. Open comes before Attach because Attach needs the
// loaded fonts.
SdlWindowRenderer* InstallSdlWindow(Application& app, SdlWindowOptions options) {
    auto renderer = std::make_unique<SdlWindowRenderer>(std::move(options));
    if (!renderer->Open()) {
        LogSink::Write(LogSeverity::Error, renderer->error());
        return nullptr;
    }
    renderer->Attach(app);
    SdlWindowRenderer* installed = renderer.get();
    app.SetRenderer(std::move(renderer));
    return installed;
}

}  // namespace engine
