/*
 * Connects the game's hook points to the bridge and chooses the host behind them. The hooks are
 * plain functions that find the live component when asked, so they can be installed before any
 * scene has created one. UninstallBridgeHooks empties them again, while InstallDesktopHost
 * separately builds the store and the desktop host from one set of settings and dialogs.
 */
#include "online/bridge/BridgeSetup.h"

#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/PlatformHooks.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostMessages.h"
#include "engine/host/TestStore.h"
#include "engine/host/UiHostDialogs.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/message/MessageTips.h"
#include "online/bridge/AdManager.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/ChannelType.h"
#include "online/bridge/NotificationMgr.h"
#include "online/iap/IapSetup.h"
#include "online/webview/WebViewPanel.h"

void InstallBridgeHooks() {
    // The strings are the names under which scene files refer to these types, so renaming one here
    // breaks scenes that use it.
    engine::ComponentRegistry::Register<AndroidController>("AndroidController");
    engine::ComponentRegistry::Register<AdManager>("AdManager");
    engine::ComponentRegistry::Register<NotificationMgr>("NotificationMgr");
    engine::ComponentRegistry::Register<WebViewPanel>("WebViewPanel");
    InstallIapHooks();

    // The instance is looked up on every call and never captured, because the component may not
    // exist yet or may have been replaced. Until there is one the answer is 0, the same as
    // GetChannel gives without a host.
    PlatformHooks::getChannel = [] {
        AndroidController* bridge = AndroidController::instance();
        return bridge ? bridge->GetChannel() : 0;
    };
    PlatformHooks::isNotificationAllowed = [] {
        NotificationMgr* notifications = NotificationMgr::instance();
        return notifications && notifications->IsAllowedNotification();
    };
    PlatformHooks::openFeedback = [](const std::string& report) {
        if (AndroidController* bridge = AndroidController::instance()) bridge->OpenFeedback(report);
    };
    PlatformHooks::updateFeedbackCount = [] {
        if (AndroidController* bridge = AndroidController::instance()) bridge->UpdateFeedbackCount();
    };
    PlatformHooks::getFeedbackRedPoint = [] {
        AndroidController* bridge = AndroidController::instance();
        return bridge && bridge->GetFeedbackRedPoint();
    };
    PlatformHooks::channelName = [](int channel) { return ChannelTypeName(channel); };
    PlatformHooks::loginTypeName = [](int loginType) { return LoginTypeName(loginType); };
    FrameworkHooks::SetStateBarHeight([] {
        AndroidController* bridge = AndroidController::instance();
        return bridge ? bridge->GetStateBarHeight() : 0;
    });
}

// Also clears the two static payment handlers of AndroidController, which would otherwise outlive
// the component. The component registrations are left in place.
void UninstallBridgeHooks() {
    PlatformHooks::getChannel = nullptr;
    PlatformHooks::isNotificationAllowed = nullptr;
    PlatformHooks::openFeedback = nullptr;
    PlatformHooks::updateFeedbackCount = nullptr;
    PlatformHooks::getFeedbackRedPoint = nullptr;
    PlatformHooks::channelName = nullptr;
    PlatformHooks::loginTypeName = nullptr;
    FrameworkHooks::SetStateBarHeight(nullptr);
    AndroidController::payResultHandler = nullptr;
    AndroidController::orderRequester = nullptr;
}

void InstallDesktopHost(std::shared_ptr<engine::host::HostDialogs> dialogs) {
    engine::host::DesktopHost::Wiring wiring;
    wiring.dialogs = std::move(dialogs);
    wiring.toast = [](const std::string& text) { MessageTips::Show(text); };
    // Read when the host asks, not now, so the settings may be created later; until then the
    // address is empty.
    wiring.serverAddress = [] {
        const GameSetting* setting = GameSetting::Instance();
        return setting ? setting->HOST : std::string();
    };
    engine::host::DesktopHostSettings settings = engine::host::LoadDesktopHostSettings();
    // The store must be built before the next statement, which moves settings and wiring away;
    // afterwards the key and the dialogs could no longer be read from them. Store and host share
    // the same dialogs object.
    engine::host::PurchaseService::Install(std::make_shared<engine::host::TestStore>(settings.storeKey, wiring.dialogs));
    engine::host::HostMessages::Install(
        std::make_shared<engine::host::DesktopHost>(std::move(settings), std::move(wiring)));
}

void InstallDesktopHost() {
    // The language is passed as a function, so it is looked up whenever the dialogs call it
    // instead of being fixed at start-up.
    InstallDesktopHost(std::make_shared<engine::host::UiHostDialogs>([] { return GameInnerSetting::Instance().Language(); }));
}
