#pragma once
// The player's device settings, kept in the local file
// "<persistent data>/TGameSave/GameInnerSetting.bytes". One record per
// process, read on first use; every setter writes the whole file at once.
//
// The fields are the file's keys. A file without a key leaves the constructed
// value (so an old file without "language" reads as simplified Chinese), while
// a new file starts with every switch on but the notification consent, in
// English.
#include <string>

#include "engine/json/Record.h"

class GameInnerSetting {
public:
    bool AudioSwitch = true;
    bool BGMSwitch = true;
    int language = 1;  // LanguageType
    bool VoiceOverSwitch = true;
    bool VoiceOverTips = true;
    bool iOSNotificationInit = false;  // kept for the file's form; nothing sets it
    bool Notification = true;
    bool UserAllowNotification = false;  // agreed in the game's own prompt
    bool SloganShowed = false;
    bool iap = false;  // purchases on, as the server said at the last boot
    int screenWidth = 0;  // display size measured at the first start; 0 until then
    int screenHeight = 0;

    static GameInnerSetting& Instance();
    // Forgets the record, so the next Instance() reads the file again. For
    // tests, which point the persistent data folder elsewhere.
    static void ResetInstance();

    bool audioSwitch() const { return AudioSwitch; }
    void audioSwitch(bool value);  // also mutes or unmutes the sound effects
    bool bgmSwitch() const { return BGMSwitch; }
    void bgmSwitch(bool value);  // also mutes or unmutes the music
    int Language() const { return language; }
    void Language(int value);
    bool voiceOverSwitch() const { return VoiceOverSwitch; }
    void voiceOverSwitch(bool value);
    bool voiceOverTips() const { return VoiceOverTips; }
    void voiceOverTips(bool value);
    bool notification() const { return Notification; }
    void notification(bool value);
    // True when the player agreed, else whether the system allows notifications.
    bool userAllowNotification() const;
    void userAllowNotification(bool value);
    bool sloganShowed() const { return SloganShowed; }
    void sloganShowed(bool value);
    bool Iap() const { return iap; }
    void Iap(bool value);
    int ScreenWidth() const { return screenWidth; }
    void ScreenWidth(int value);
    int ScreenHeight() const { return screenHeight; }
    void ScreenHeight(int value);

    // "简体中文" for 1, "繁体中文" for 2, "English" otherwise.
    std::string LanguageString() const;

    // Writes the whole record to the file; false after a logged failure.
    bool Save() const;

    static constexpr const char* kFileName = "GameInnerSetting";
};
ENGINE_JSON_RECORD(GameInnerSetting, AudioSwitch, BGMSwitch, language, VoiceOverSwitch, VoiceOverTips,
                   iOSNotificationInit, Notification, UserAllowNotification, SloganShowed, iap, screenWidth,
                   screenHeight)
