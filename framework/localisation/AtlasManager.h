#pragma once
// Sprites by name from the atlases of the atlas list, each atlas loaded once
// on its first use; sprites and textures by icon id through the icon table;
// textures by name from the folder of the current language.
//
// The list maps every sprite name to the first atlas that lists it. Names no
// atlas lists, icon ids the table lacks and atlases that cannot be loaded
// give null: callers then show nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/assets/Sprite.h"
#include "engine/scene3d/assets/Texture.h"
#include "framework/localisation/UIAtlas.h"

class AtlasManager : public engine::Component {
public:
    static constexpr const char* AtlasConfigPath = "Data/AtlasConfig";
    static constexpr const char* AtlasFolder = "Textures/Atlas/";

    // The manager that woke last; null before any woke and once it is destroyed.
    static AtlasManager* Instance() { return Stored().Get(); }

    // Sprite name to the name of the atlas that serves it.
    std::unordered_map<std::string, std::string> AtlasSpriteMap;
    // Atlases loaded so far, by atlas name.
    std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>> UIAtlasDict;

    void Init() {}

    engine::SpritePtr GetIconByName(std::string_view name);
    engine::SpritePtr GetIconById(int id);
    engine::TexturePtr GetTexByName(std::string_view name);
    engine::TexturePtr GetTexById(int id);

    // The texture folder of a language: "" for a language without one.
    static std::string TextureFolder(int language);

protected:
    void Awake() override;

private:
    void ReadAtlasList();
    static engine::Ref<AtlasManager>& Stored() {
        static engine::Ref<AtlasManager> instance;
        return instance;
    }
};
