#include "engine/render/SdlSession.h"

#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {
namespace {

std::mutex& SessionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<SdlSession>& CurrentSession() {
    static std::weak_ptr<SdlSession> session;
    return session;
}

}  // namespace

std::shared_ptr<SdlSession> SdlSession::Acquire(std::string& error) {
    std::lock_guard lock(SessionMutex());
    if (auto alive = CurrentSession().lock()) return alive;
    // Linear filtering keeps pictures legible when the frame is scaled down to a small window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as finger events of their own; mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        SDL_Quit();
        return nullptr;
    }
    // JPEG and PNG support missing from the image library only loses those pictures, so it is no failure here.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::shared_ptr<SdlSession> session(new SdlSession());
    CurrentSession() = session;
    return session;
}

SdlSession::~SdlSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

std::string SdlSession::VideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace engine
