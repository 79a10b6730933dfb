#pragma once
// What the desktop host answers for a phone's host application; read from
// "desktop-host.json" in the persistent data folder when it is there, every
// key optional.
#include <string>

#include "engine/json/Record.h"

namespace engine::host {

struct DesktopHostSettings {
    int channel = 0;          // ChannelType the host reports
    int statusBarHeight = 0;  // pixels
    // The game server's identity provider; empty: the game's server address
    // followed by "identityToken".
    std::string identityAddress;
    // Opened in the browser: the forum page (the listing number is appended)
    // and the support page. Only http and https addresses are opened.
    std::string forumAddress = "https://www.taptap.cn/app/";
    std::string supportAddress;
    bool feedbackRedPoint = false;  // unread support replies
    bool adReady = true;
    float adSeconds = 5.0f;  // length of the placeholder advertisement
    // Whether the host lets the game notify: "auto" (a desktop notification
    // service runs), "yes" or "no".
    std::string notifications = "auto";
    // The test store signs its receipts with storeKey, the test payment
    // provider its notices to the game server with providerKey; each must be
    // the game server's key of the same name. Empty: the store does not open,
    // and payments are answered without telling the server (which then
    // grants nothing).
    std::string storeKey;
    std::string providerKey;
};

// The settings file's values over the defaults; defaults when it is missing
// or cannot be read (the reason is logged).
DesktopHostSettings LoadDesktopHostSettings();

ENGINE_JSON_RECORD(DesktopHostSettings, channel, statusBarHeight, identityAddress, forumAddress,
                   supportAddress, feedbackRedPoint, adReady, adSeconds, notifications, storeKey, providerKey)

}  // namespace engine::host
