/*
 * Loads a picture file into a texture at its first request and answers later requests from the
 * map, which owns the textures.
 */
#include "engine/render/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/LogSink.h"

namespace engine {

PictureCache::~PictureCache() { Clear(); }

SDL_Texture* PictureCache::Get(const std::filesystem::path& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        } else {
            LogSink::Write(LogSeverity::Error, "Picture " + file.string() + " cannot be uploaded: " + SDL_GetError());
        }
    } else {
        LogSink::Write(LogSeverity::Error, "Picture " + file.string() + " cannot be read: " + IMG_GetError());
    }
    // A null is stored too, so a failed file is found above and not tried again until Clear.
    textures_.emplace(file, texture);
    return texture;
}

// Pointers handed out by Get are invalid after this.
void PictureCache::Clear() {
    for (auto& [file, texture] : textures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    textures_.clear();
}

}  // namespace engine
