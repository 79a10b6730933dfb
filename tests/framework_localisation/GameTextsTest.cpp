/*
 * Runs the localisation components against fixture text and icon tables, with the language read
 * from the local settings record instead of a hook set by the test. Each test stores a language,
 * then either wakes a text component and reads what it wrote, or asks the framework hooks and the
 * atlas manager directly. The language has to be stored before the component wakes, because a
 * later change does not reach text that is already set. The fixture gives each test its own data
 * folder and a fresh settings record.
 */
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/localisation/InstallFrameworkHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/FileUtility.h"
#include "engine/core/data/Resources.h"
#include "engine/io/Paths.h"
#include "engine/ui/graphics/Text.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizationText.h"
#include "framework_localisation/LocalisationTest.h"

namespace localisationtest {
namespace {

// The framework fed by the game: the fixture text and icon tables, the
// language of the local settings record.
class GameTextsTest : public LocalisationTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id plus test name keeps the folders apart when several test processes run at
        // once.
        folder_ = std::filesystem::temp_directory_path() /
                  ("localisation-tests-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Paths::SetPersistentDataPath(folder_.string());
        engine::Paths::SetDataRoot(WOODCARVER_LOCALISATION_DATA_ROOT);
        FileUtility::SetResourceReader(nullptr);
        GameInnerSetting::ResetInstance();
        LocalisationTest::SetUp();
        // This has to follow the base SetUp, which resets the hooks: installed earlier, the game's
        // hooks would be wiped before the test began.
        InstallFrameworkHooks();
    }

    void TearDown() override {
        // The application goes first, while the paths and the settings record it ran with are
        // still in place.
        LocalisationTest::TearDown();
        GameInnerSetting::ResetInstance();
        engine::Paths::SetPersistentDataPath({});
        engine::Paths::SetDataRoot({});
        std::error_code ec;
        // With an error code the removal reports failure instead of throwing, so a leftover file
        // cannot break the teardown.
        std::filesystem::remove_all(folder_, ec);
    }

    // Writes the settings record rather than calling the base SetLanguage, which would replace the
    // installed language hook and bypass the setting under test.
    static void UseLanguage(int language) { GameInnerSetting::Instance().language = language; }

    template <class Localizer>
    engine::Text* TextFor(int docId) {
        engine::GameObject* object = Dormant("Label");
        auto* text = object->AddComponent<engine::Text>();
        // The id is set while the object is still inactive, since the component reads it on
        // waking; SetActive then triggers the lookup before this returns.
        object->AddComponent<Localizer>()->docId = docId;
        object->SetActive(true);
        return text;
    }

private:
    std::filesystem::path folder_;
};

struct TextCase {
    int language;
    int docId;
    const char* shown;
};

// Shared by both component tests, so the two have to agree case by case. An id without a row, such
// as 999, shows an error text holding the id, whereas a row with an empty column shows nothing.
const TextCase kTextCases[] = {
    {0, 1, "Wood"},
    {1, 1, "木头"},
    {2, 1, "木頭"},
    {3, 1, "Wood"},  // Japanese reads the English column
    {2, 2, ""},      // an empty column stays empty
    {1, 999, "Error Doc Id : 999"},
};

TEST_F(GameTextsTest, LocalizationShowsTheTextOfTheCurrentLanguage) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.docId));
        UseLanguage(c.language);
        EXPECT_EQ(TextFor<Localization>(c.docId)->text(), c.shown);
    }
}

TEST_F(GameTextsTest, LocalizationTextShowsTheTextOfTheCurrentLanguage) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.docId));
        UseLanguage(c.language);
        EXPECT_EQ(TextFor<LocalizationText>(c.docId)->text(), c.shown);
    }
}

TEST_F(GameTextsTest, TextIsSetOnceWhenTheComponentWakes) {
    UseLanguage(0);
    engine::Text* text = TextFor<Localization>(1);
    UseLanguage(1);
    // The two frames give the component a chance to react to language 1; the text still has to be
    // the English one from waking.
    app->StepFrames(2);
    EXPECT_EQ(text->text(), "Wood");
    // Explicit languages are served whatever the setting says.
    EXPECT_EQ(FrameworkHooks::Text(1, 2), "木頭");
}

TEST_F(GameTextsTest, DocIdComesFromTheTemplateAndAnObjectWithoutTextIsLeftAlone) {
    UseLanguage(2);
    app->resources().AddTemplate("UI/Title", R"({
        "name": "Title",
        "components": [{"type": "RectTransform", "fields": {}}, {"type": "Text", "fields": {"text": "?"}},
                       {"type": "LocalizationText", "fields": {"docId": 1}}],
        "children": [{"name": "Bare", "components": [{"type": "Localization", "fields": {"docId": 1}}]}]})");
    engine::GameObject* title = engine::Instantiate(app->resources().LoadTemplate("UI/Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "木頭");
    // The child carries the localiser but no Text, so its reference stays null and waking it must
    // not crash.
    EXPECT_EQ(title->child(0)->GetComponent<Localization>()->text.Get(), nullptr);
}

TEST_F(GameTextsTest, IconsByIdComeThroughTheIconTable) {
    UseLanguage(0);
    EXPECT_EQ(FrameworkHooks::Icon(202), nullptr);  // no atlas manager yet
    // Creating the component is enough for the hook to find it: the same id 202 that gave null
    // above now yields a sprite.
    AtlasManager* atlases = engine::GameObject::Create("Atlases")->AddComponent<AtlasManager>();

    engine::SpritePtr wood = FrameworkHooks::Icon(202);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->name, "icon_wood");
    engine::TexturePtr portrait = atlases->GetTexById(80105);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->width, 301);  // the English folder

    engine::LogCapture log;
    EXPECT_EQ(atlases->GetIconById(300), nullptr);  // its atlas is missing
    // An id with no picture gives null and a log line naming the id, which the capture declared
    // above picks up.
    EXPECT_EQ(atlases->GetIconById(77), nullptr);
    EXPECT_TRUE(log.Contains("Get Icon Failed 77"));
}

}  // namespace
}  // namespace localisationtest
