/*
 * Turns a template list into sprites whose positions are language numbers, and looks them up
 * again. Read keeps a slot for an empty or unusable entry too, since dropping one would shift the
 * languages after it. Callers pass a language through IndexFor and its result to At.
 */
#include "framework/localisation/LanguageSprites.h"

#include <string>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/assets/AssetLibrary.h"

namespace {

engine::SpritePtr ReadEntry(const nlohmann::json& entry, engine::AssetLibrary& library) {
    if (entry.is_string()) {
        const std::string path = entry.get<std::string>();
        return path.empty() ? nullptr : library.LoadSpriteOrPlaceholder(path);
    }
    if (entry.is_object() && entry.contains("atlas") && entry.contains("name") && entry["atlas"].is_string() &&
        entry["name"].is_string()) {
        const std::string spriteName = entry["name"].get<std::string>();
        const engine::SpriteAtlasPtr atlas = library.LoadAtlas(entry["atlas"].get<std::string>());
        if (engine::SpritePtr sprite = atlas ? atlas->GetSprite(spriteName) : nullptr) return sprite;
        // An atlas or sprite that cannot be found shows as a placeholder, while an entry left
        // empty on purpose stays null.
        return engine::Sprite::Placeholder(spriteName);
    }
    if (!entry.is_null()) {
        engine::LogSink::Write(engine::LogSeverity::Warning,
                               "A language picture entry is neither a path nor an atlas sprite");
    }
    return nullptr;
}

}  // namespace

// Language 5 reads entry 0. Language 2 stays 2 even when the list has two entries, and At then
// gives null instead of falling back.
int LanguageSprites::IndexFor(int language) { return HasOwnEntry(language) ? language : 0; }

engine::SpritePtr LanguageSprites::At(const std::vector<engine::SpritePtr>& sprites, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
}

std::vector<engine::SpritePtr> LanguageSprites::Read(const engine::ComponentFields& fields, std::string_view name) {
    std::vector<engine::SpritePtr> sprites;
    const nlohmann::json* raw = fields.Raw(name);
    engine::Application* app = engine::Application::TryCurrent();
    // Without a current application there is no asset library to load from, so the list comes back
    // empty.
    if (!raw || !app) return sprites;
    if (!raw->is_array()) {
        engine::LogSink::Write(engine::LogSeverity::Warning, "Field " + std::string(name) + " of " +
                                                                 fields.sourceName() + " is not a list of pictures");
        return sprites;
    }
    engine::AssetLibrary& library = engine::AssetLibrary::For(*app);
    for (const auto& entry : *raw) sprites.push_back(ReadEntry(entry, library));
    return sprites;
}
