/*
 * Loads sprites, textures and atlases by resource path and keeps each result in a map of its kind,
 * so later calls get the same shared object. A load looks in its map, then for a .json
 * description, then for what may stand alone: a picture file, or a folder for an atlas. Failures
 * are stored as null too, so a bad path is not searched for again until Clear or an Add call
 * changes the entry. Descriptions of all three kinds go through ReadSpriteJson, and folder atlases
 * load their members through LoadSprite.
 */
#include "engine/scene3d/assets/AssetLibrary.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/input/PerApplication.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Width and height from a PNG header; nothing when the file is not a PNG.
std::optional<PictureSize> ReadPngSize(const fs::path& file) {
    // The 24 bytes hold the 8-byte signature, the first chunk's length and type, then the width at
    // 16 and the height at 20; a shorter file fails the read.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
    // PNG numbers put the high byte first: 00 00 01 00 is 256. Each byte is widened to unsigned
    // before the shift, so a high byte of 0x80 or more does not land in an int's sign bit.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned>(header[at]) << 24) | (static_cast<unsigned>(header[at + 1]) << 16) |
               (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]);
    };
    const unsigned w = be32(16);
    const unsigned h = be32(20);
    // Sizes above 65536 count as unreadable, which also keeps the casts to int in range.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ParentOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// An empty folder adds no slash, as a leading one would make the path absolute.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// A folder under the root; paths that are absolute or climb out of the root find nothing.
std::optional<fs::path> LocateFolder(const Resources& resources, const std::string& path) {
    const fs::path relative{path};
    // The root name test catches forms such as "C:icons" on Windows, which are not absolute yet
    // name a drive.
    if (resources.root().empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::error_code error;
    const fs::path folder = resources.root() / relative;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

constexpr std::array<const char*, 3> kPictureExtensions{".png", ".jpg", ".jpeg"};

// The picture file beside a resource path, relative to the root, with its size when readable.
std::optional<std::pair<std::string, std::optional<PictureSize>>> FindPicture(const Resources& resources,
                                                                              const std::string& path) {
    // Extensions are tried in order, so a .png wins over a .jpg of the same name. A JPEG is found
    // without a size, and the caller then keeps its default.
    for (const char* extension : kPictureExtensions) {
        const std::string candidate = path + extension;
        if (auto file = resources.Locate(candidate)) return std::make_pair(candidate, ReadPngSize(*file));
    }
    return std::nullopt;
}

// Reads the common sprite fields of a description; false when malformed.
bool ReadSpriteJson(const nlohmann::json& j, const Resources& resources, const std::string& folder, Sprite& out) {
    if (!j.is_object()) return false;
    // A key that is absent or not a number leaves the field's present value, so the caller's
    // defaults show through.
    auto number = [&](const char* key, float fallback) {
        auto it = j.find(key);
        return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
    };
    out.width = std::max(0.0f, number("width", out.width));
    out.height = std::max(0.0f, number("height", out.height));
    out.pixelsPerUnit = number("pixelsPerUnit", out.pixelsPerUnit);
    // The pivot is taken as a whole or not at all, while a border of four entries turns each
    // non-number into 0.
    if (auto it = j.find("pivot"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                                   (*it)[1].is_number()) {
        out.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = j.find("border"); it != j.end() && it->is_array() && it->size() == 4) {
        std::array<float, 4> b{};
        for (std::size_t i = 0; i < 4; ++i) b[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f;
        out.border = {b[0], b[1], b[2], b[3]};
    }
    if (auto it = j.find("picture"); it != j.end() && it->is_string()) {
        const std::string picture = Join(folder, it->get<std::string>());
        // A named picture whose file is not found is no error: the field stays empty and the
        // sprite counts as a placeholder.
        if (auto file = resources.Locate(picture)) {
            out.picture = picture;
            // One missing key is enough to take both sizes from the file: width 64 alone beside a
            // 128x32 PNG gives 128x32.
            if (!j.contains("width") || !j.contains("height")) {
                if (auto size = ReadPngSize(*file)) {
                    out.width = static_cast<float>(size->width);
                    out.height = static_cast<float>(size->height);
                }
            }
        }
    }
    return true;
}

// Nothing means there is no description and the caller may look elsewhere; a null value means one
// exists but cannot be parsed. The callers reject the null as a non-object, so a broken
// description is not hidden by a picture of the same name.
std::optional<nlohmann::json> LoadJson(const Resources& resources, const std::string& path) {
    auto file = resources.Locate(path + ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // Chunked reads rather than istreambuf_iterator, whose inlined buffer
    // pointers the optimiser cannot prove non-null.
    std::string text;
    std::array<char, 4096> chunk{};
    // The last read falls short and fails, yet gcount still tells how much came: 5000 bytes arrive
    // as 4096 and then 904.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        LogSink::Write(LogSeverity::Error, "Malformed picture description " + path + ": not valid JSON");
        return nlohmann::json();  // present but unusable
    }
    return j;
}

}  // namespace

// Holds a reference, so the application must outlive the library.
AssetLibrary::AssetLibrary(Application& app) : app_(app) {}

AssetLibrary& AssetLibrary::For(Application& app) { return PerApplication<AssetLibrary>::For(app); }

AssetLibrary& AssetLibrary::Current() { return For(Application::Current()); }

SpritePtr AssetLibrary::LoadSprite(std::string_view path) {
    // A stored null returns here as well, which is why the test is for the entry and not for the
    // pointer.
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    const std::string key(path);
    const Resources& resources = app_.resources();
    SpritePtr result;
    if (auto j = LoadJson(resources, key)) {
        Sprite sprite;
        sprite.name = LastSegment(key);
        sprite.path = key;
        if (ReadSpriteJson(*j, resources, ParentOf(key), sprite)) {
            result = std::make_shared<const Sprite>(std::move(sprite));
        } else {
            LogSink::Write(LogSeverity::Error, "Malformed sprite description " + key);
        }
    } else if (auto picture = FindPicture(resources, key)) {
        Sprite sprite;
        sprite.name = LastSegment(key);
        sprite.path = key;
        sprite.picture = picture->first;
        if (picture->second) {
            sprite.width = static_cast<float>(picture->second->width);
            sprite.height = static_cast<float>(picture->second->height);
        }
        result = std::make_shared<const Sprite>(std::move(sprite));
    } else {
        LogSink::Write(LogSeverity::Warning, "No sprite at " + key);
    }
    sprites_.emplace(key, result);
    return result;
}

// Each failed call makes a fresh placeholder that is not stored, so two calls for one path give
// different objects and a sprite added later is picked up.
SpritePtr AssetLibrary::LoadSpriteOrPlaceholder(std::string_view path) {
    if (SpritePtr sprite = LoadSprite(path)) return sprite;
    auto placeholder = Sprite::Placeholder(LastSegment(path));
    placeholder->path = std::string(path);
    return placeholder;
}

TexturePtr AssetLibrary::LoadTexture(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    const std::string key(path);
    const Resources& resources = app_.resources();
    TexturePtr result;
    Texture texture;
    texture.name = LastSegment(key);
    texture.path = key;
    if (auto j = LoadJson(resources, key)) {
        // A texture description is read as a sprite's, seeded with the texture's own default size.
        // Pivot, border and pixels per unit are parsed and dropped, and sizes lose their fraction:
        // 64.9 becomes 64.
        Sprite described;
        described.width = static_cast<float>(texture.width);
        described.height = static_cast<float>(texture.height);
        if (ReadSpriteJson(*j, resources, ParentOf(key), described)) {
            texture.width = static_cast<int>(described.width);
            texture.height = static_cast<int>(described.height);
            texture.picture = described.picture;
            result = std::make_shared<const Texture>(std::move(texture));
        } else {
            LogSink::Write(LogSeverity::Error, "Malformed texture description " + key);
        }
    } else if (auto picture = FindPicture(resources, key)) {
        texture.picture = picture->first;
        if (picture->second) {
            texture.width = picture->second->width;
            texture.height = picture->second->height;
        }
        result = std::make_shared<const Texture>(std::move(texture));
    } else {
        LogSink::Write(LogSeverity::Warning, "No texture at " + key);
    }
    textures_.emplace(key, result);
    return result;
}

TexturePtr AssetLibrary::LoadTextureOrPlaceholder(std::string_view path) {
    if (TexturePtr texture = LoadTexture(path)) return texture;
    auto placeholder = std::make_shared<Texture>();
    placeholder->name = LastSegment(path);
    placeholder->path = std::string(path);
    return placeholder;
}

SpriteAtlasPtr AssetLibrary::LoadAtlas(std::string_view path) {
    if (auto it = atlases_.find(path); it != atlases_.end()) return it->second;
    const std::string key(path);
    const Resources& resources = app_.resources();
    SpriteAtlasPtr result;
    if (auto j = LoadJson(resources, key)) {
        auto list = j->is_object() ? j->find("sprites") : j->end();
        if (j->is_object() && list != j->end() && list->is_array()) {
            SpriteAtlas atlas;
            atlas.name = LastSegment(key);
            for (const auto& entry : *list) {
                Sprite sprite;
                // One bad entry is left out and the rest of the atlas still loads. Pictures are
                // relative to the folder that holds the atlas file.
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                    !ReadSpriteJson(entry, resources, ParentOf(key), sprite)) {
                    LogSink::Write(LogSeverity::Warning, "Atlas " + key + " has a sprite without a name; skipped");
                    continue;
                }
                sprite.name = entry["name"].get<std::string>();
                // Listed sprites carry the atlas's path and do not enter the sprite map, unlike
                // those of a folder atlas.
                sprite.path = key;
                atlas.sprites.push_back(std::make_shared<const Sprite>(std::move(sprite)));
            }
            result = std::make_shared<const SpriteAtlas>(std::move(atlas));
        } else {
            LogSink::Write(LogSeverity::Error, "Malformed atlas " + key + ": no \"sprites\" list");
        }
    } else if (auto folder = LocateFolder(resources, key)) {
        SpriteAtlas atlas;
        atlas.name = LastSegment(key);
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(*folder, error)) {
            // Subfolders are passed over, and extensions match in lower case only.
            if (!entry.is_regular_file(error)) continue;
            const std::string extension = entry.path().extension().string();
            if (extension == ".json" || extension == ".png" || extension == ".jpg" || extension == ".jpeg") {
                names.push_back(entry.path().stem().string());
            }
        }
        // Directory order is unspecified, so sorting gives a stable list and puts equal names side
        // by side for unique: wood.json and wood.png become one "wood", which LoadSprite then
        // reads by its description.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const auto& name : names) {
            if (SpritePtr sprite = LoadSprite(key + "/" + name)) atlas.sprites.push_back(sprite);
        }
        // A folder with no usable files gives an empty atlas, not null.
        result = std::make_shared<const SpriteAtlas>(std::move(atlas));
    } else {
        LogSink::Write(LogSeverity::Warning, "No atlas at " + key);
    }
    atlases_.emplace(key, result);
    return result;
}

void AssetLibrary::AddSprite(std::string path, Sprite sprite) {
    // The path is copied before it is moved into the map. Assigning through [] replaces an earlier
    // entry, a stored null included; holders of the old sprite keep it.
    if (sprite.path.empty()) sprite.path = path;
    sprites_[std::move(path)] = std::make_shared<const Sprite>(std::move(sprite));
}

void AssetLibrary::AddTexture(std::string path, Texture texture) {
    if (texture.path.empty()) texture.path = path;
    textures_[std::move(path)] = std::make_shared<const Texture>(std::move(texture));
}

void AssetLibrary::AddAtlas(std::string path, SpriteAtlas atlas) {
    atlases_[std::move(path)] = std::make_shared<const SpriteAtlas>(std::move(atlas));
}

// Assets still held elsewhere stay alive, but those registered through the Add calls must be added
// again.
void AssetLibrary::Clear() {
    sprites_.clear();
    textures_.clear();
    atlases_.clear();
}

}  // namespace engine
