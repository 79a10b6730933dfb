/*
 * Wraps one advertisement request in a pause: music and reload time change before the bridge is
 * asked, and the result lambda changes them back.
 */
#include "online/bridge/AdManager.h"

#include "core/audio/AudioManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"
#include "online/bridge/ReloadTime.h"

void AdManager::Awake() { instance_ = this; }

void AdManager::OnDestroy() {
    // A newer component may already have replaced this one in Awake; its registration must survive
    // this destruction.
    if (instance_.Get() == this) instance_ = nullptr;
}

bool AdManager::IsReady() const {
    AndroidController* bridge = AndroidController::instance();
    return BridgeGame::AdTotalTimes() > 0 && bridge && bridge->IsAdReady();
}

bool AdManager::IsShowing() const {
    const AndroidController* bridge = AndroidController::instance();
    return bridge && bridge->IsShowingAd;
}

void AdManager::ShowAd(std::function<void(bool watched)> callback) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseMusic();
    ReloadTime::Away();
    AndroidController* bridge = AndroidController::instance();
    if (!bridge) return;
    bridge->ShowAd([callback = std::move(callback)](bool watched) {
        if (AudioManager* audio = AudioManager::Instance()) audio->ContinuePlayMusic();
        // Runs before Back, so whatever the callback does still falls under the longer reload
        // time.
        if (callback) callback(watched);
        ReloadTime::Back();
    });
}
