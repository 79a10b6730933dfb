#pragma once
// The local notification scheduler. A phone shows a scheduled notification at
// its time even when the game is not running; on the desktop the game keeps
// stepping while in the background, and the due ones are handed to the
// desktop's notification service (notify-send, one argument vector, never a
// shell) where one runs. Every notification is recorded, delivered or not,
// so tests and the developer can read what the game asked for.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::host {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string ticker;
    std::int64_t delaySeconds = 0;
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string smallIcon;
    std::string smallIconColor;  // "#RRGGBB"
    std::string largeIcon;
};

enum class NotificationState { Scheduled, Delivered, Cancelled };

struct NotificationRecord {
    LocalNotification notification;
    std::int64_t scheduledAt = 0;  // UTC seconds
    std::int64_t dueAt = 0;
    NotificationState state = NotificationState::Scheduled;
    bool shown = false;  // the desktop's service took it
};

class LocalNotifications {
public:
    static LocalNotifications& Instance();

    void Schedule(LocalNotification notification, std::int64_t nowUtcSeconds);
    // Every notification still scheduled is cancelled.
    void CancelAll();
    // Hands the due ones to the deliverer; returns how many fell due.
    int DeliverDue(std::int64_t nowUtcSeconds);

    // Every notification since the last Clear, in the order scheduled.
    const std::vector<NotificationRecord>& Records() const { return records_; }
    std::size_t PendingCount() const;
    void Clear() { records_.clear(); }

    // Shows one notification; false when it could not. The default runs
    // notify-send when the desktop has a notification service, else shows
    // nothing. Tests replace it; an empty one restores the default.
    using Deliverer = std::function<bool(const LocalNotification&)>;
    static Deliverer SetDeliverer(Deliverer deliverer);
    // A session bus and notify-send on the path.
    static bool DesktopServiceRuns();
    // The argument vector handed to notify-send (without the program name).
    static std::vector<std::string> NotifySendArguments(const LocalNotification& notification);

private:
    std::vector<NotificationRecord> records_;
};

}  // namespace engine::host
