#pragma once
// Sprites, textures and atlases by resource path, loaded once per
// application from the resource root.
//
// A sprite "Textures/Icons/wood" is found as
//   Textures/Icons/wood.json  {"width": 64, "height": 64, "pivot": [0.5, 0.5],
//                              "border": [0, 0, 0, 0], "picture": "wood.png"}
//   (the picture is relative to the description's folder and may be absent), or as
//   Textures/Icons/wood.png   alone (its size read from the file).
// A texture is found the same way. An atlas "Textures/Atlas/Common" is
//   Textures/Atlas/Common.json {"sprites": [{"name": "icon_a", "width": 64, "height": 64,
//                                            "picture": "Common/icon_a.png"}, ...]}
// or a folder of that name whose picture and description files are its sprites.
// Malformed descriptions are logged and give nothing.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene3d/assets/Sprite.h"
#include "engine/scene3d/assets/SpriteAtlas.h"
#include "engine/scene3d/assets/Texture.h"

namespace engine {

class Application;

class AssetLibrary {
public:
    explicit AssetLibrary(Application& app);

    static AssetLibrary& For(Application& app);
    // The current application's library.
    static AssetLibrary& Current();

    // Null (and a warning) when nothing is found at the path.
    SpritePtr LoadSprite(std::string_view path);
    TexturePtr LoadTexture(std::string_view path);
    SpriteAtlasPtr LoadAtlas(std::string_view path);
    // Never null: a placeholder labelled with the path when nothing is found.
    SpritePtr LoadSpriteOrPlaceholder(std::string_view path);
    TexturePtr LoadTextureOrPlaceholder(std::string_view path);

    // Registers an asset under a path as if a file described it (tests, generated pictures).
    void AddSprite(std::string path, Sprite sprite);
    void AddTexture(std::string path, Texture texture);
    void AddAtlas(std::string path, SpriteAtlas atlas);
    void Clear();

    void OnLateFrame() {}

private:
    Application& app_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, SpriteAtlasPtr, std::less<>> atlases_;
};

}  // namespace engine
