#pragma once
// What the framework reads of the game, installed by the game at start-up.
// Each hook has a default that works without the game (tests): a text id
// reads as its number, the language is 0, no icon id is known and no icon is
// found, the game is not shutting down, track lines go to the info log and
// the status bar is 0 high.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene3d/assets/Sprite.h"

class FrameworkHooks {
public:
    using TextById = std::function<std::string(int docId)>;
    using TextByIdInLanguage = std::function<std::string(int docId, int language)>;
    using CurrentLanguage = std::function<int()>;
    using IconNameById = std::function<std::optional<std::string>(int iconId)>;
    using IconSpriteById = std::function<engine::SpritePtr(int iconId)>;
    using IsDestroy = std::function<bool()>;
    using LogTrackLine = std::function<void(const std::string& text)>;
    using StateBarHeight = std::function<int()>;

    // The text of the text table in the current language.
    static std::string Text(int docId);
    static std::string Text(int docId, int language);
    static int Language();
    // The picture name of the icon table's row, or nothing when the table has no such row.
    static std::optional<std::string> IconPicName(int iconId);
    static engine::SpritePtr Icon(int iconId);
    // The game manager is being torn down by a restart.
    static bool GameIsDestroying();
    static void LogTrack(const std::string& text);
    // The host's status-bar height; 0 without a host.
    static int GetStateBarHeight();

    static void SetTextById(TextById hook);
    static void SetTextByIdInLanguage(TextByIdInLanguage hook);
    static void SetCurrentLanguage(CurrentLanguage hook);
    static void SetIconNameById(IconNameById hook);
    static void SetIconSpriteById(IconSpriteById hook);
    static void SetIsDestroy(IsDestroy hook);
    static void SetLogTrack(LogTrackLine hook);
    static void SetStateBarHeight(StateBarHeight hook);
    // Back to the defaults.
    static void Reset();

private:
    struct Hooks {
        TextById text;
        TextByIdInLanguage textInLanguage;
        CurrentLanguage language;
        IconNameById iconName;
        IconSpriteById icon;
        IsDestroy isDestroy;
        LogTrackLine logTrack;
        StateBarHeight stateBarHeight;
    };
    static Hooks& Installed();
};
