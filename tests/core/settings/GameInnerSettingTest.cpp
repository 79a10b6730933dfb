/*
 * Checks how the player's settings record is built, loaded from its JSON file, saved and passed on
 * to the platform. The first GameInnerSetting::Instance() call reads the file, or creates it when
 * it is absent or broken, so a test that needs a stored record writes it before that call. Setters
 * then change the shared instance and save it, and StoredObject() reads the file back
 * independently of the class. PlatformHooks stand in for the audio and the system's notification
 * permission.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/CoreTestSupport.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "engine/base/LogSink.h"
#include "engine/json/JsonValue.h"

namespace {

class GameInnerSettingTest : public CoreTest {
protected:
    // Has to match the path the settings class uses. Otherwise WriteFile() would seed a file that
    // Instance() does not look at.
    std::filesystem::path File() const { return folder() / "TGameSave" / "GameInnerSetting.bytes"; }

    void WriteFile(const std::string& text) const {
        // An ofstream does not create folders, so the parent must exist before the file is opened.
        std::filesystem::create_directories(File().parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test calls Instance().
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    }

    // A missing file reads as an empty text. If that or broken text does not parse, the result is
    // a default value without the record's keys.
    engine::json::JsonValue StoredObject() const {
        std::ifstream in(File(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = engine::json::Parse(text);
        return parsed ? *parsed : engine::json::JsonValue();
    }
};

}  // namespace

TEST_F(GameInnerSettingTest, ConstructedValues) {
    const GameInnerSetting setting;
    EXPECT_TRUE(setting.AudioSwitch);
    EXPECT_TRUE(setting.BGMSwitch);
    // A bare constructor gives 1, while the record made for a missing file gets 0. This field
    // tells the two ways of getting defaults apart.
    EXPECT_EQ(setting.language, 1);
    EXPECT_TRUE(setting.Notification);
    EXPECT_FALSE(setting.UserAllowNotification);
    EXPECT_FALSE(setting.SloganShowed);
    EXPECT_FALSE(setting.iap);
    EXPECT_EQ(setting.screenWidth, 0);
}

TEST_F(GameInnerSettingTest, AMissingFileGivesTheNewFileValuesWrittenAtOnce) {
    // The capture must start before Instance(), because the record is created and logged within
    // that first call.
    engine::LogCapture log;
    const GameInnerSetting& setting = GameInnerSetting::Instance();
    EXPECT_EQ(setting.language, 0);
    EXPECT_TRUE(setting.AudioSwitch);
    EXPECT_FALSE(setting.UserAllowNotification);
    EXPECT_TRUE(log.Contains("new2 "));

    // No setter has run yet, so the file can only come from the first access itself.
    ASSERT_TRUE(std::filesystem::exists(File()));
    const auto stored = StoredObject();
    EXPECT_EQ(stored.at("language"), 0);
    EXPECT_EQ(stored.at("VoiceOverTips"), true);
    EXPECT_EQ(stored.at("screenHeight"), 0);
}

TEST_F(GameInnerSettingTest, AFileWithoutLanguageReadsAsSimplifiedChinese) {
    WriteFile(R"({"AudioSwitch":false,"SloganShowed":true})");
    const GameInnerSetting& setting = GameInnerSetting::Instance();
    EXPECT_EQ(setting.language, static_cast<int>(LanguageType::ZH_CN));
    EXPECT_FALSE(setting.AudioSwitch);
    EXPECT_TRUE(setting.SloganShowed);
    // The file does not name BGMSwitch, so the key keeps its constructed value instead of turning
    // false.
    EXPECT_TRUE(setting.BGMSwitch);
}

TEST_F(GameInnerSettingTest, AnUnparsableFileCountsAsMissing) {
    // The text breaks off inside the word false, so the whole object fails to parse and even
    // AudioSwitch cannot be used.
    WriteFile(R"({"AudioSwitch":fal)");
    engine::LogCapture log;
    EXPECT_EQ(GameInnerSetting::Instance().language, 0);
    EXPECT_TRUE(log.Contains("cannot be read"));
    // The broken text has been replaced on disk by a fresh record.
    EXPECT_EQ(StoredObject().at("language"), 0);
}

TEST_F(GameInnerSettingTest, EverySetterWritesTheWholeFile) {
    GameInnerSetting& setting = GameInnerSetting::Instance();
    setting.Language(2);
    setting.voiceOverTips(false);
    setting.Iap(true);
    setting.ScreenWidth(1080);
    setting.ScreenHeight(1920);
    setting.sloganShowed(true);

    const auto stored = StoredObject();
    EXPECT_EQ(stored.at("language"), 2);
    EXPECT_EQ(stored.at("VoiceOverTips"), false);
    EXPECT_EQ(stored.at("iap"), true);
    EXPECT_EQ(stored.at("screenWidth"), 1080);
    EXPECT_EQ(stored.at("screenHeight"), 1920);
    EXPECT_EQ(stored.at("SloganShowed"), true);
    // Six setters ran but twelve keys are stored, so each save writes the full record and not just
    // the changed field.
    EXPECT_EQ(stored.size(), 12u);

    // Drops the object in memory so that the next Instance() has to read the file. Without this
    // the checks below would only see the values set above.
    GameInnerSetting::ResetInstance();
    EXPECT_EQ(GameInnerSetting::Instance().language, 2);
    EXPECT_EQ(GameInnerSetting::Instance().ScreenHeight(), 1920);
}

TEST_F(GameInnerSettingTest, SaveLogsTheRecordAsAnError) {
    // Fetched before the capture starts, so that log lines from creating the record cannot be
    // taken for those of the setter.
    GameInnerSetting& setting = GameInnerSetting::Instance();
    engine::LogCapture log;
    setting.notification(false);
    const auto lines = log.Lines();
    // rfind with position 0 only matches at the start of the line, so this is a prefix test.
    const auto it = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& line) {
        return line.text.rfind("GameInnerSetting Save {", 0) == 0;
    });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it->severity, engine::LogSeverity::Error);
    EXPECT_NE(it->text.find("\"Notification\":false"), std::string::npos);
}

TEST_F(GameInnerSettingTest, TheSwitchesMuteTheAudioAfterSaving) {
    // An empty optional means the hook was not called, which differs from a call with false.
    std::optional<bool> shotMuted;
    std::optional<bool> musicMuted;
    std::optional<bool> storedWhenMuted;
    PlatformHooks::setShotMute = [&](bool muted) { shotMuted = muted; };
    PlatformHooks::setMusicMute = [&](bool muted) {
        musicMuted = muted;
        // Reading the file inside the hook records what was on disk at the moment of muting. A
        // stored false shows that the save came first.
        storedWhenMuted = StoredObject().at("BGMSwitch").get<bool>();
    };
    GameInnerSetting& setting = GameInnerSetting::Instance();

    // Switch and mute are opposites: switching the music off calls the hook with true.
    setting.bgmSwitch(false);
    EXPECT_EQ(musicMuted, std::optional<bool>(true));
    EXPECT_EQ(storedWhenMuted, std::optional<bool>(false));
    EXPECT_FALSE(shotMuted);

    setting.audioSwitch(false);
    EXPECT_EQ(shotMuted, std::optional<bool>(true));
    setting.audioSwitch(true);
    EXPECT_EQ(shotMuted, std::optional<bool>(false));
}

TEST_F(GameInnerSettingTest, NotificationConsentFallsBackToTheSystemPermission) {
    GameInnerSetting& setting = GameInnerSetting::Instance();
    EXPECT_FALSE(setting.userAllowNotification());
    PlatformHooks::isNotificationAllowed = [] { return true; };
    EXPECT_TRUE(setting.userAllowNotification());
    // The getter answered true from the system permission but did not copy that answer into the
    // stored field.
    EXPECT_FALSE(setting.UserAllowNotification);

    // The player's own consent is enough, even when the system says no.
    PlatformHooks::isNotificationAllowed = [] { return false; };
    setting.userAllowNotification(true);
    EXPECT_TRUE(setting.userAllowNotification());
}

TEST_F(GameInnerSettingTest, LanguageString) {
    // Numbers outside 0 to 2, negative ones included, fall back to English.
    const std::pair<int, const char*> cases[] = {
        {0, "English"}, {1, "简体中文"}, {2, "繁体中文"}, {3, "English"}, {-1, "English"}, {99, "English"}};
    GameInnerSetting setting;
    for (const auto& [language, text] : cases) {
        setting.language = language;
        EXPECT_EQ(setting.LanguageString(), text) << language;
    }
}
