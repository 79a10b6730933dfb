/*
 * Turns the app's pause and resume into one pending local notification: a pause works out how many
 * seconds remain until the record's TarrowBackTime and schedules it, while waking or resuming
 * cancels what was scheduled. Between the two, each update hands the current UTC second to the
 * host, which delivers what is due. Scheduling and delivery must read the same clock, so both go
 * through UtcNowSeconds.
 */
#include "online/bridge/NotificationMgr.h"

#include <chrono>
#include <limits>

#include "core/settings/GameInnerSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/host/LocalNotifications.h"
#include "framework/hooks/FrameworkHooks.h"
#include "online/bridge/AndroidController.h"
#include "online/bridge/BridgeGame.h"

namespace {

constexpr int kOldManWorking = 1;
constexpr int kOldManResting = 2;

// Takes the application's clock when there is one and the system clock otherwise, cut to whole
// seconds.
std::int64_t UtcNowSeconds() {
    engine::Application* application = engine::Application::TryCurrent();
    const auto now = application ? application->clock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

}  // namespace

void NotificationMgr::Awake() {
    instance_ = this;
    CleanNotification();
}

void NotificationMgr::OnDestroy() {
    // A newer component may have taken the slot in its own Awake, so only the present holder
    // clears it.
    if (instance_.Get() == this) instance_ = nullptr;
}

// A phone's scheduler shows a notification by itself; the desktop's is
// handed the due ones while the game steps in the background.
void NotificationMgr::Update() { engine::host::LocalNotifications::Instance().DeliverDue(UtcNowSeconds()); }

void NotificationMgr::OnApplicationPause(bool paused) {
    if (paused) {
        ScheduleTarrowReturn();
    } else {
        CleanNotification();
    }
}

void NotificationMgr::ScheduleTarrowReturn() {
    if (!BridgeGame::GameInitOver() || !GameInnerSetting::Instance().notification()) return;
    const GameSystemInfo* record = BridgeGame::StateRecord();
    if (!record || (record->OMState != kOldManWorking && record->OMState != kOldManResting)) return;
    // Whole seconds, so a return less than a second ahead schedules nothing.
    const auto delay = static_cast<std::int64_t>(static_cast<double>(record->TarrowBackTime) - BridgeGame::CurrentTime());
    // With TarrowBackTime 1000 and a current time of 990.5 the delay is 9; at 999.4 the remaining
    // 0.6 is cut to 0 and ends here, as does a return already past.
    if (delay < 1) return;

    engine::host::LocalNotification notification;
    engine::Application* application = engine::Application::TryCurrent();
    // The id is random and is not kept, so the notification cannot be cancelled singly later;
    // CleanNotification cancels them all.
    notification.id = application ? application->random().Range(0, std::numeric_limits<std::int32_t>::max())
                                  : engine::Random::RangeInt(0, std::numeric_limits<std::int32_t>::max());
    notification.title = FrameworkHooks::Text(kTitleDocId);
    notification.text = FrameworkHooks::Text(kTextDocId);
    notification.ticker = "Ticker";
    notification.delaySeconds = delay;
    notification.sound = true;
    notification.vibrate = true;
    notification.lights = true;
    notification.smallIcon = "heart";
    notification.smallIconColor = "#FF0000";
    notification.largeIcon = "app_icon";
    engine::host::LocalNotifications::Instance().Schedule(std::move(notification), UtcNowSeconds());
}

bool NotificationMgr::IsAllowedNotification() const {
    AndroidController* bridge = AndroidController::instance();
    return bridge && bridge->IsAllowedNotification();
}

void NotificationMgr::SetAllowedNotification() {
    if (IsAllowedNotification()) return;
    if (AndroidController* bridge = AndroidController::instance()) bridge->JumpNotificationSettingIfNeed();
}

void NotificationMgr::InitNotification() { SetAllowedNotification(); }

void NotificationMgr::CleanNotification() { engine::host::LocalNotifications::Instance().CancelAll(); }
