/*
 * Finds sprites and textures by name or icon id. Awake reads the atlas list into a map from sprite
 * to atlas; a sprite lookup goes through that map, loads the atlas if it isn't held yet and asks
 * it for the sprite. Id lookups first get a picture name from the hooks and then follow the name
 * path. Textures bypass the atlases and come straight from the asset library.
 */
#include "framework/localisation/AtlasManager.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/json/RecordSerializer.h"
#include "engine/scene3d/assets/AssetLibrary.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/AtlasList.h"
#include "framework/log/Log.h"

namespace {

constexpr const char* kDefaultTextureFolder = "Textures/Texture/";

}  // namespace

void AtlasManager::Awake() {
    // Registered before the list is read, so Instance works even if reading fails; the sprite map
    // is then simply empty.
    Stored() = this;
    ReadAtlasList();
}

void AtlasManager::ReadAtlasList() {
    engine::Application* app = engine::Application::TryCurrent();
    if (!app) return;
    const std::optional<std::string> text = app->resources().LoadText(AtlasConfigPath);
    if (!text) return;
    AtlasList list;
    std::string error;
    if (!engine::json::ReadRecord(*text, list, &error)) {
        Log::E(std::string(AtlasConfigPath) + " is not an atlas list: " + error);
        return;
    }
    for (const Atlas& atlas : list.lstAtlas) {
        // try_emplace leaves an existing key alone, which is what lets the first atlas win; an
        // assignment would favour the last.
        for (const std::string& sprite : atlas.sprites) AtlasSpriteMap.try_emplace(sprite, atlas.altasName);
    }
}

engine::SpritePtr AtlasManager::GetIconByName(std::string_view name) {
    const auto mapped = AtlasSpriteMap.find(std::string(name));
    if (mapped == AtlasSpriteMap.end()) {
        Log::E("No find " + std::string(name));
        return nullptr;
    }
    const std::string& atlasName = mapped->second;
    auto loaded = UIAtlasDict.find(atlasName);
    if (loaded == UIAtlasDict.end()) {
        engine::Application* app = engine::Application::TryCurrent();
        engine::SpriteAtlasPtr atlas =
            app ? engine::AssetLibrary::For(*app).LoadAtlas(AtlasFolder + atlasName) : nullptr;
        if (!atlas) {
            // Not kept: the name stays mapped, so a later lookup tries again.
            Log::E("Atlas " + atlasName + " could not be loaded for " + std::string(name));
            return nullptr;
        }
        // Stored after a successful load, and the returned iterator lets new and already held
        // atlases share the final lookup.
        loaded = UIAtlasDict.emplace(atlasName, UIAtlas::FromAtlas(*atlas)).first;
    }
    return loaded->second->GetSprite(name);
}

engine::SpritePtr AtlasManager::GetIconById(int id) {
    const std::optional<std::string> picName = FrameworkHooks::IconPicName(id);
    if (!picName) {
        Log::E("Get Icon Failed " + std::to_string(id));
        return nullptr;
    }
    return GetIconByName(*picName);
}

std::string AtlasManager::TextureFolder(int language) {
    switch (language) {
        case 0: return "Textures/Texture_EN/";
        case 1: return kDefaultTextureFolder;
        case 2: return "Textures/Texture_HK/";
        default: return "";
    }
}

// Tries the language's folder, then the default one. With no language hook the language is 0, so
// Textures/Texture_EN/ is searched before Textures/Texture/.
engine::TexturePtr AtlasManager::GetTexByName(std::string_view name) {
    engine::Application* app = engine::Application::TryCurrent();
    if (!app) return nullptr;
    engine::AssetLibrary& library = engine::AssetLibrary::For(*app);
    const std::string folder = TextureFolder(FrameworkHooks::Language());
    if (engine::TexturePtr texture = library.LoadTexture(folder + std::string(name))) return texture;
    return library.LoadTexture(kDefaultTextureFolder + std::string(name));
}

engine::TexturePtr AtlasManager::GetTexById(int id) {
    const std::optional<std::string> picName = FrameworkHooks::IconPicName(id);
    if (!picName) {
        Log::E("Get Icon Failed " + std::to_string(id));
        return nullptr;
    }
    return GetTexByName(*picName);
}
