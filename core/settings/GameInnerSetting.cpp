/*
 * Loads the settings record on first use, hands out one shared instance and writes it back on each
 * change. A setter changes the field in memory, then calls Save(), which serialises the whole
 * record; the two sound switches also pass the change on through PlatformHooks. The setters ignore
 * the result of Save(), so after a failed write the new value still holds for this run.
 */
#include "core/settings/GameInnerSetting.h"

#include <memory>

#include "core/records/GameSaveUtil.h"
#include "core/settings/LanguageType.h"
#include "core/settings/PlatformHooks.h"
#include "engine/base/LogSink.h"

namespace {

std::unique_ptr<GameInnerSetting>& Held() {
    static std::unique_ptr<GameInnerSetting> held;
    return held;
}

std::unique_ptr<GameInnerSetting> ReadOrCreate() {
    // Stored values are taken as they are; the starting values below apply only when loading gives
    // nothing.
    if (auto stored = GameSaveUtil::LoadFromLocal<GameInnerSetting>(GameInnerSetting::kFileName)) {
        return std::make_unique<GameInnerSetting>(*stored);
    }
    engine::LogSink::Write(engine::LogSeverity::Error, "new2 ");
    auto fresh = std::make_unique<GameInnerSetting>();
    // The fields are set directly rather than through the setters, so the file is written once and
    // no mute hook runs.
    fresh->AudioSwitch = true;
    fresh->BGMSwitch = true;
    // Replaces the constructed 1 (ZH_CN) with 0 (EN_US).
    fresh->language = static_cast<int>(LanguageType::EN_US);
    fresh->VoiceOverSwitch = true;
    fresh->VoiceOverTips = true;
    fresh->Notification = true;
    fresh->UserAllowNotification = false;
    fresh->Save();
    return fresh;
}

}  // namespace

GameInnerSetting& GameInnerSetting::Instance() {
    auto& held = Held();
    if (!held) held = ReadOrCreate();
    return *held;
}

// Destroys the record, so a reference kept from an earlier Instance() call dangles afterwards.
void GameInnerSetting::ResetInstance() { Held().reset(); }

void GameInnerSetting::audioSwitch(bool value) {
    AudioSwitch = value;
    Save();
    // The hook takes "muted", the opposite of the switch: audioSwitch(true) calls ShotMute(false).
    PlatformHooks::ShotMute(!value);
}

void GameInnerSetting::bgmSwitch(bool value) {
    BGMSwitch = value;
    Save();
    PlatformHooks::MusicMute(!value);
}

void GameInnerSetting::Language(int value) {
    language = value;
    Save();
}

void GameInnerSetting::voiceOverSwitch(bool value) {
    VoiceOverSwitch = value;
    Save();
}

void GameInnerSetting::voiceOverTips(bool value) {
    VoiceOverTips = value;
    Save();
}

void GameInnerSetting::notification(bool value) {
    Notification = value;
    Save();
}

bool GameInnerSetting::userAllowNotification() const {
    // The system is asked only when the stored consent is false, and its answer is not stored.
    return UserAllowNotification || PlatformHooks::IsAllowedNotification();
}

void GameInnerSetting::userAllowNotification(bool value) {
    UserAllowNotification = value;
    Save();
}

void GameInnerSetting::sloganShowed(bool value) {
    SloganShowed = value;
    Save();
}

void GameInnerSetting::Iap(bool value) {
    iap = value;
    Save();
}

void GameInnerSetting::ScreenWidth(int value) {
    screenWidth = value;
    Save();
}

void GameInnerSetting::ScreenHeight(int value) {
    screenHeight = value;
    Save();
}

std::string GameInnerSetting::LanguageString() const {
    switch (language) {
        case static_cast<int>(LanguageType::ZH_CN): return "简体中文";
        case static_cast<int>(LanguageType::ZH_HK): return "繁体中文";
        // Also covers JA_JP (3) and numbers outside the enum.
        default: return "English";
    }
}

bool GameInnerSetting::Save() const {
    // This text is for the log line only; SaveToLocal() is given the record itself.
    const std::string json = engine::json::WriteRecord(*this);
    engine::LogSink::Write(engine::LogSeverity::Error, "GameInnerSetting Save " + json);
    return GameSaveUtil::SaveToLocal(*this, kFileName);
}
