#pragma once
// Pictures (PNG, JPEG) read once per file and kept as textures of one SDL
// renderer. A file that cannot be read is remembered as missing and logged
// once, so a broken picture costs nothing after the first frame.
#include <filesystem>
#include <map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Null when the file is not a picture this machine can read.
    SDL_Texture* Get(const std::filesystem::path& file);
    std::size_t size() const { return textures_.size(); }
    void Clear();

private:
    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, SDL_Texture*> textures_;
};

}  // namespace engine
