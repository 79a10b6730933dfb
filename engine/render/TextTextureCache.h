#pragma once
// Lines of text rendered to textures, kept while they are drawn and dropped
// after a while unused: a typewriter effect makes a new line every frame, and
// those must not pile up.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/ui/text/TextMeasurer.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextTextureCache {
public:
    static constexpr std::uint64_t kKeepFrames = 90;

    explicit TextTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // White text with alpha (tinted when drawn); null for an empty line or a failure.
    const TextTexture* Get(TTF_Font* font, int pixelSize, FontStyle style, bool underline, const std::string& line);
    // Drops what was not drawn for kKeepFrames frames.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        TextTexture text;
        std::uint64_t lastUse = 0;
    };
    using Key = std::tuple<std::string, int, int, bool>;

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
