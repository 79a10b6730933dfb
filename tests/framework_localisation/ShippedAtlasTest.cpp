/*
 * Runs the atlas manager over the shipped assets instead of the fixtures, to catch pictures that
 * are listed but cannot be loaded. The names come from three sources: the manager's own sprite
 * map, the icon table read straight from its JSON file, and a fixed list of names. Each test
 * creates its own manager, and every name has to give a sprite or, for icons outside the atlases,
 * a texture in each language.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/localisation/AtlasManager.h"
#include "framework_localisation/LocalisationTest.h"

namespace localisationtest {
namespace {

// The game's own atlas list and pictures, as the screens will ask for them.
class ShippedAtlasTest : public LocalisationTest {
protected:
    // The root goes through the base constructor because the base SetUp builds the application
    // from it.
    ShippedAtlasTest() : LocalisationTest(AssetRoot()) {}

    static std::vector<std::string> IconNames() {
        std::ifstream in(AssetRoot() / "Data/Table/TexIconTable.json");
        // With exceptions off, a missing or broken file gives a discarded value, which is not an
        // object; the result is then an empty list, and the caller has to reject it.
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        std::vector<std::string> names;
        if (!table.is_object() || !table.contains("TableData")) return names;
        for (const auto& row : table["TableData"]) names.push_back(row.value("picName", ""));
        return names;
    }
};

TEST_F(ShippedAtlasTest, EveryListedSpriteIsInItsAtlas) {
    AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(atlases->AtlasSpriteMap.empty());
    for (const auto& [sprite, atlas] : atlases->AtlasSpriteMap) {
        EXPECT_NE(atlases->GetIconByName(sprite), nullptr) << sprite << " in " << atlas;
    }
}

TEST_F(ShippedAtlasTest, EveryIconOfTheIconTableIsASpriteOrATextureInEveryLanguage) {
    AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    const std::vector<std::string> names = IconNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // Atlas sprites are looked up once, as the language plays no part in this check. Other
        // names have to exist as textures for each language from 0 to 3, so a picture absent from
        // one language folder is reported with that language.
        if (atlases->AtlasSpriteMap.contains(name)) {
            EXPECT_NE(atlases->GetIconByName(name), nullptr) << name;
            continue;
        }
        for (int language = 0; language <= 3; ++language) {
            SetLanguage(language);
            EXPECT_NE(atlases->GetTexByName(name), nullptr) << name << " in language " << language;
        }
    }
}

TEST_F(ShippedAtlasTest, SpritesTheScreensNameDirectlyAreListed) {
    AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    // A plain list of names, so a new direct use of a sprite name has to be added here by hand to
    // be covered.
    for (const char* name : {"logo_Cn", "logo_Tw", "icon_wood", "icon_item_01", "com_icon_money",
                             "collection_ending_leisure1", "collection_ending_leisure2", "setting_companyicon_wechat",
                             "setting_companyicon_qq", "setting_companyicon_Register", "setting_companyicon_apple",
                             "setting_companyicon_google", "setting_companyicon_fb"}) {
        EXPECT_NE(atlases->GetIconByName(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace localisationtest
