/*
 * Tests how AtlasManager finds pictures by name or id. When it is added to an object it reads the
 * atlas list into a map from sprite name to atlas, and it loads an atlas when one of its names is
 * first asked for. Ids are turned into names by a hook the tests install, and textures are
 * searched for by language folder. The first fixture uses prepared resources, while
 * AtlasListFaultTest gives each test its own temporary root in order to remove or spoil the list.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include "framework/localisation/AtlasManager.h"
#include "framework/localisation/UIAtlas.h"
#include "framework_localisation/LocalisationTest.h"

namespace localisationtest {
namespace {

class AtlasManagerTest : public LocalisationTest {
protected:
    // The sprite map is filled by the time AddComponent returns, so resources and hooks a test
    // needs on waking must be in place first.
    AtlasManager* MakeManager() {
        return engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    }
    // Icon ids of the fixture's icon table.
    static void InstallIcons(std::map<int, std::string> icons) {
        // The hook keeps its own copy of the table, since the argument is gone once this function
        // returns. An id that is not in it gives no name.
        FrameworkHooks::SetIconNameById([icons](int id) -> std::optional<std::string> {
            const auto it = icons.find(id);
            if (it == icons.end()) return std::nullopt;
            return it->second;
        });
    }
};

TEST_F(AtlasManagerTest, InstanceIsTheManagerThatWokeLastAndClearsWhenItIsDestroyed) {
    EXPECT_EQ(AtlasManager::Instance(), nullptr);
    AtlasManager* first = MakeManager();
    EXPECT_EQ(AtlasManager::Instance(), first);
    AtlasManager* second = MakeManager();
    EXPECT_EQ(AtlasManager::Instance(), second);
    engine::DestroyImmediate(second->gameObject());
    // Destroying the latest manager leaves no instance, even though the first is still alive;
    // there is no return to the earlier one.
    EXPECT_EQ(AtlasManager::Instance(), nullptr);
}

TEST_F(AtlasManagerTest, NameListedInTwoAtlasesIsServedByTheFirstOne) {
    AtlasManager* atlases = MakeManager();
    EXPECT_EQ(atlases->AtlasSpriteMap.at("shared_icon"), "Common");
    engine::SpritePtr shared = atlases->GetIconByName("shared_icon");
    ASSERT_NE(shared, nullptr);
    // The width tells which atlas served the sprite, as a name alone would be the same in both.
    EXPECT_EQ(shared->width, 10.0f);
    // The second atlas still serves the names only it lists.
    engine::SpritePtr gold = atlases->GetIconByName("icon_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->width, 32.0f);
}

TEST_F(AtlasManagerTest, EachAtlasIsLoadedOnceOnItsFirstUse) {
    AtlasManager* atlases = MakeManager();
    EXPECT_TRUE(atlases->UIAtlasDict.empty());
    engine::SpritePtr first = atlases->GetIconByName("icon_wood");
    engine::SpritePtr again = atlases->GetIconByName("icon_wood");
    // Both calls must give the same sprite object, not merely an equal picture.
    EXPECT_EQ(first, again);
    EXPECT_EQ(atlases->UIAtlasDict.size(), 1u);
    EXPECT_TRUE(atlases->UIAtlasDict.contains("Common"));
}

TEST_F(AtlasManagerTest, UnlistedNameGivesNullAndAnErrorLine) {
    AtlasManager* atlases = MakeManager();
    engine::LogCapture log;
    EXPECT_EQ(atlases->GetIconByName("not_listed"), nullptr);
    EXPECT_TRUE(log.Contains("No find not_listed"));
}

TEST_F(AtlasManagerTest, AtlasThatFailsToLoadGivesNoPictureAndLeavesTheOthersWorking) {
    AtlasManager* atlases = MakeManager();
    EXPECT_EQ(atlases->GetIconByName("ghost_icon"), nullptr);
    // The failed atlas is not stored, so the second request meets the failure again and must also
    // end in null.
    EXPECT_EQ(atlases->GetIconByName("ghost_icon"), nullptr);
    EXPECT_FALSE(atlases->UIAtlasDict.contains("Missing"));
    EXPECT_NE(atlases->GetIconByName("icon_wood"), nullptr);
}

TEST_F(AtlasManagerTest, IconsByIdGoThroughTheIconTable) {
    InstallIcons({{202, "icon_wood"}, {80105, "portrait_105"}});
    // The texture lookup depends on the language: number 1 reads the default folder, where this
    // portrait is 300 wide.
    SetLanguage(1);
    AtlasManager* atlases = MakeManager();
    engine::SpritePtr wood = atlases->GetIconById(202);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->name, "icon_wood");
    engine::TexturePtr portrait = atlases->GetTexById(80105);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->width, 300);

    engine::LogCapture log;
    EXPECT_EQ(atlases->GetIconById(77), nullptr);
    EXPECT_EQ(atlases->GetTexById(78), nullptr);
    EXPECT_TRUE(log.Contains("Get Icon Failed 77"));
    EXPECT_TRUE(log.Contains("Get Icon Failed 78"));
}

TEST_F(AtlasManagerTest, TexturesComeFromTheLanguageFolderThenTheDefaultFolder) {
    AtlasManager* atlases = MakeManager();
    // Each width stands for one picture file, so it shows which folder was used: language 2 gives
    // 300, the same as language 1, because the search fell through to the default folder.
    const struct {
        int language;
        const char* name;
        int width;  // 0: no texture
    } cases[] = {
        {0, "portrait_105", 301},  // Texture_EN
        {1, "portrait_105", 300},  // Texture
        {2, "portrait_105", 300},  // no Texture_HK picture: the default folder
        {3, "portrait_105", 302},  // no folder first: the resource root
        {3, "only_cn", 100},       // then the default folder
        {0, "only_cn", 100},
        {1, "nowhere", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.name);
        // One manager serves all the cases, so a texture found for one language must not be reused
        // for the next: portrait_105 has to go 301, 300, 300, 302.
        SetLanguage(c.language);
        engine::TexturePtr texture = atlases->GetTexByName(c.name);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr);
        } else {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width, c.width);
        }
    }
}

TEST(UIAtlasTest, FirstSpriteOfANameWinsAndUnknownNamesGiveNull) {
    UIAtlas atlas;
    // The empty slot sits between the named sprites, so the lookup has to skip it to reach
    // "other". Of the two named "dup", the one of width 1 comes first and wins.
    atlas.lstSprite = {engine::Sprite::Placeholder("dup", 1, 1), nullptr, engine::Sprite::Placeholder("dup", 2, 2),
                       engine::Sprite::Placeholder("other", 3, 3)};
    ASSERT_NE(atlas.GetSprite("dup"), nullptr);
    EXPECT_EQ(atlas.GetSprite("dup")->width, 1.0f);
    EXPECT_EQ(atlas.GetSprite("other")->width, 3.0f);
    EXPECT_EQ(atlas.GetSprite("missing"), nullptr);
    EXPECT_TRUE(atlas.m_bInit);
    EXPECT_EQ(UIAtlas{}.GetSprite("dup"), nullptr);
}

// A resource root of its own, holding only what a case writes into it.
class AtlasListFaultTest : public LocalisationTest {
protected:
    AtlasListFaultTest() : LocalisationTest(Folder()) {}

    // Static because the constructor passes the result to the base before this object is complete.
    // It relies on a test being in progress for the name; the process id and test name keep
    // parallel runs apart.
    static std::filesystem::path Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               ("atlas-list-" + std::to_string(::getpid()) + "-" + info->name());
    }
    // The folder is emptied and made before the base set-up runs on it, so remains of an aborted
    // run cannot supply a list.
    void SetUp() override {
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder() / "Data");
        LocalisationTest::SetUp();
    }
    // The base is torn down first, so the folder is deleted after the fixture has finished with
    // it.
    void TearDown() override {
        LocalisationTest::TearDown();
        std::filesystem::remove_all(Folder());
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a manager reads it. Opening it again replaces the previous content.
    void WriteAtlasList(const std::string& text) { std::ofstream(Folder() / "Data/AtlasConfig.json") << text; }
};

TEST_F(AtlasListFaultTest, MissingListLeavesEveryNameUnmapped) {
    AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
    EXPECT_TRUE(atlases->AtlasSpriteMap.empty());
    EXPECT_EQ(atlases->GetIconByName("icon_wood"), nullptr);
}

TEST_F(AtlasListFaultTest, MalformedListLeavesEveryNameUnmapped) {
    // Three kinds of damage: text that is not JSON, a number in place of a name, and a string in
    // place of the array. The second still lists icon_wood, which must not end up in the map from
    // a partly read entry.
    for (const char* text : {"{not json", R"({"lstAtlas": [{"altasName": 3, "sprites": ["icon_wood"]}]})",
                             R"({"lstAtlas": "Common"})"}) {
        SCOPED_TRACE(text);
        WriteAtlasList(text);
        engine::LogCapture log;
        AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();
        EXPECT_TRUE(atlases->AtlasSpriteMap.empty());
        EXPECT_EQ(atlases->GetIconByName("icon_wood"), nullptr);
        EXPECT_TRUE(log.Contains("is not an atlas list"));
        // The list is read when a manager wakes, so each pass discards its manager and the next
        // text is read by a new one.
        engine::DestroyImmediate(atlases->gameObject());
    }
}

}  // namespace
}  // namespace localisationtest
