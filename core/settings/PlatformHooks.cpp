/*
 * Forwards each call to the installed hook, or falls back to a default when none is set. The test
 * before each call is needed because calling an empty std::function throws std::bad_function_call.
 * Hooks are looked up at call time, so installing or replacing one takes effect from the next
 * call.
 */
#include "core/settings/PlatformHooks.h"

void PlatformHooks::ShotMute(bool muted) {
    if (setShotMute) setShotMute(muted);
}

void PlatformHooks::MusicMute(bool muted) {
    if (setMusicMute) setMusicMute(muted);
}

bool PlatformHooks::IsAllowedNotification() { return isNotificationAllowed ? isNotificationAllowed() : false; }

int PlatformHooks::GetChannel() { return getChannel ? getChannel() : 0; }

void PlatformHooks::OpenFeedback(const std::string& deviceReport) {
    if (openFeedback) openFeedback(deviceReport);
}

void PlatformHooks::UpdateFeedbackCount() {
    if (updateFeedbackCount) updateFeedbackCount();
}

bool PlatformHooks::GetFeedbackRedPoint() { return getFeedbackRedPoint ? getFeedbackRedPoint() : false; }

std::string PlatformHooks::ChannelName(int channel) {
    // The fallback joins the word and the number: channel 3 gives "Channel3".
    return channelName ? channelName(channel) : "Channel" + std::to_string(channel);
}

std::string PlatformHooks::LoginTypeName(int loginType) {
    return loginTypeName ? loginTypeName(loginType) : "LoginType" + std::to_string(loginType);
}

std::int64_t PlatformHooks::PlayerId() { return playerId ? playerId() : 0; }

engine::Resolution PlatformHooks::DisplayResolution() {
    return displayResolution ? displayResolution() : engine::Screen::CurrentResolution();
}

void PlatformHooks::SetRenderResolution(int width, int height) {
    if (setRenderResolution) {
        setRenderResolution(width, height);
        return;
    }
    // Starts from the current resolution so that only width and height change and the refresh rate
    // is kept.
    engine::Resolution resolution = engine::Screen::CurrentResolution();
    resolution.width = width;
    resolution.height = height;
    engine::Screen::SetResolution(resolution);
}

// Returns each call to its default by emptying its hook. A hook added to the struct must be
// cleared here too, or it outlives the reset.
void PlatformHooks::Reset() {
    setShotMute = nullptr;
    setMusicMute = nullptr;
    isNotificationAllowed = nullptr;
    getChannel = nullptr;
    openFeedback = nullptr;
    updateFeedbackCount = nullptr;
    getFeedbackRedPoint = nullptr;
    channelName = nullptr;
    loginTypeName = nullptr;
    playerId = nullptr;
    displayResolution = nullptr;
    setRenderResolution = nullptr;
}
