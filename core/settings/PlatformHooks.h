#pragma once
// Calls from the settings into parts of the game built later: the audio
// mutes, the notification permission and the native bridge. The game
// installs the real ones at start-up; each default behaves as a desktop
// without those services would.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/io/Screen.h"

struct PlatformHooks {
    // The sound effects and the music; default: nothing to mute.
    static inline std::function<void(bool muted)> setShotMute;
    static inline std::function<void(bool muted)> setMusicMute;
    // Whether the system lets the game notify; default: false.
    static inline std::function<bool()> isNotificationAllowed;
    // The native bridge: the distribution channel (default 0), the support
    // page and its unread replies (default: none).
    static inline std::function<int()> getChannel;
    static inline std::function<void(const std::string& deviceReport)> openFeedback;
    static inline std::function<void()> updateFeedbackCount;
    static inline std::function<bool()> getFeedbackRedPoint;
    // The channel's name in reports and the application id (default
    // "Channel<n>"), and a sign-in kind's name (default "LoginType<n>").
    static inline std::function<std::string(int channel)> channelName;
    static inline std::function<std::string(int loginType)> loginTypeName;
    // The signed-in player's id; default 0 (nobody signed in).
    static inline std::function<std::int64_t()> playerId;
    // The display's current resolution, and the render size the game asks
    // for; default: the engine's screen.
    static inline std::function<engine::Resolution()> displayResolution;
    static inline std::function<void(int width, int height)> setRenderResolution;

    static void ShotMute(bool muted);
    static void MusicMute(bool muted);
    static bool IsAllowedNotification();
    static int GetChannel();
    static void OpenFeedback(const std::string& deviceReport);
    static void UpdateFeedbackCount();
    static bool GetFeedbackRedPoint();
    static std::string ChannelName(int channel);
    static std::string LoginTypeName(int loginType);
    static std::int64_t PlayerId();
    static engine::Resolution DisplayResolution();
    static void SetRenderResolution(int width, int height);

    static void Reset();
};
