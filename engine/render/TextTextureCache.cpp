/*
 * Caches rendered lines of text as textures. Get stamps each entry with the current frame number,
 * and EndFrame, due once per frame, advances that number and destroys entries left unused too
 * long.
 */
#include "engine/render/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextTextureCache::~TextTextureCache() { Clear(); }

const TextTexture* TextTextureCache::Get(TTF_Font* font, int pixelSize, FontStyle style, bool underline,
                                         const std::string& line) {
    if (!font || line.empty()) return nullptr;
    // The font itself is not in the key, so one size, style and underline must always come with
    // the same font.
    Key key{line, pixelSize, static_cast<int>(style), underline};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = frame_;
        return it->second.text.texture ? &it->second.text : nullptr;
    }
    Entry entry;
    entry.lastUse = frame_;
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
        entry.text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.text.width = surface->w;
        entry.text.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.text.texture) SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
    }
    // Failures are stored too, with a null texture, so a failing line is not rendered again at
    // every frame.
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    (void)inserted;
    return it->second.text.texture ? &it->second.text : nullptr;
}

void TextTextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 goes when frame_ reaches 101.
        if (frame_ - it->second.lastUse > kKeepFrames) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Must run while renderer_ exists, since destroying an SDL renderer frees its textures.
void TextTextureCache::Clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    }
    entries_.clear();
}

}  // namespace engine
