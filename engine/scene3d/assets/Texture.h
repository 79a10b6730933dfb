#pragma once
// A whole picture by path (raw images, scene materials). Like sprites, the
// file may be missing; it is then drawn as a labelled placeholder.
#include <memory>
#include <string>

namespace engine {

struct Texture {
    std::string name;
    std::string path;
    int width = 100;
    int height = 100;
    std::string picture;

    bool IsPlaceholder() const { return picture.empty(); }
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
