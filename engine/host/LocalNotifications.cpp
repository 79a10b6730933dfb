/*
 * Records the notifications the game schedules and, when polled with the current time, hands the
 * due ones to a deliverer. A record starts as Scheduled and moves once, to Delivered or Cancelled;
 * it stays in the list until Clear. The deliverer is shared by the process, and while none is set
 * a notify-send process is started for each notification. Nothing here runs on a timer, so
 * DeliverDue has to be called regularly.
 */
#include "engine/host/LocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/LogSink.h"

// Handed to the child process, which needs the session bus address from it.
extern char** environ;

namespace engine::host {

namespace {

// Walks the colon-separated folders and skips empty entries: "/usr/bin::/bin" tries /usr/bin, then
// /bin.
bool FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            const std::string candidate = std::string(dir) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

bool RunNotifySend(const LocalNotification& notification) {
    if (!LocalNotifications::DesktopServiceRuns()) return false;
    std::vector<std::string> arguments = LocalNotifications::NotifySendArguments(notification);
    std::string program = "notify-send";
    std::vector<char*> argv;
    argv.push_back(program.data());
    // These pointers lead into the strings of arguments, which must stay alive and unchanged until
    // the spawn. The null after them marks the end of the vector.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "notify-send", nullptr, nullptr, argv.data(), environ) != 0) {
        LogSink::Write(LogSeverity::Warning, "Notification: notify-send could not be started");
        return false;
    }
    // The child has to be waited for or it stays behind as a zombie; a detached thread does so
    // without holding up the main thread. Its exit status is not used, so true means started, not
    // displayed.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

LocalNotifications::Deliverer& CurrentDeliverer() {
    static LocalNotifications::Deliverer deliverer;
    return deliverer;
}

}  // namespace

LocalNotifications& LocalNotifications::Instance() {
    static LocalNotifications instance;
    return instance;
}

void LocalNotifications::Schedule(LocalNotification notification, std::int64_t nowUtcSeconds) {
    NotificationRecord record;
    record.scheduledAt = nowUtcSeconds;
    // A negative delay counts as 0: at time 1000, a delay of 60 falls due at 1060 and one of -5 at
    // 1000.
    record.dueAt = nowUtcSeconds + std::max<std::int64_t>(0, notification.delaySeconds);
    record.notification = std::move(notification);
    LogSink::Write(LogSeverity::Info, "Notification " + std::to_string(record.notification.id) + " scheduled in " +
                                          std::to_string(record.dueAt - record.scheduledAt) + " s");
    records_.push_back(std::move(record));
}

void LocalNotifications::CancelAll() {
    for (NotificationRecord& record : records_) {
        if (record.state == NotificationState::Scheduled) record.state = NotificationState::Cancelled;
    }
}

int LocalNotifications::DeliverDue(std::int64_t nowUtcSeconds) {
    int due = 0;
    // The deliverer may schedule or cancel; walk by index over a stable count.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (records_[i].state != NotificationState::Scheduled || records_[i].dueAt > nowUtcSeconds) continue;
        // Marked before the deliverer runs, so a CancelAll or a nested DeliverDue from inside it
        // passes this record over.
        records_[i].state = NotificationState::Delivered;
        ++due;
        // Copied because a Schedule from inside the deliverer can reallocate the records and
        // invalidate references into them.
        const LocalNotification notification = records_[i].notification;
        const Deliverer deliverer = CurrentDeliverer();
        const bool shown = deliverer ? deliverer(notification) : RunNotifySend(notification);
        if (i < records_.size()) records_[i].shown = shown;
    }
    return due;
}

std::size_t LocalNotifications::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const NotificationRecord& r) {
        return r.state == NotificationState::Scheduled;
    }));
}

// Returns the previous deliverer, so a caller can put it back afterwards.
LocalNotifications::Deliverer LocalNotifications::SetDeliverer(Deliverer deliverer) {
    Deliverer previous = std::move(CurrentDeliverer());
    CurrentDeliverer() = std::move(deliverer);
    return previous;
}

// Looks only at the environment and the path; no connection to the bus is tried.
bool LocalNotifications::DesktopServiceRuns() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus != nullptr && *bus != '\0' && FindOnPath("notify-send");
}

std::vector<std::string> LocalNotifications::NotifySendArguments(const LocalNotification& notification) {
    std::vector<std::string> arguments{"--app-name=Woodcarver"};
    if (!notification.largeIcon.empty()) arguments.push_back("--icon=" + notification.largeIcon);
    // Everything after "--" is text, whatever it starts with.
    arguments.push_back("--");
    arguments.push_back(notification.title);
    arguments.push_back(notification.text);
    return arguments;
}

}  // namespace engine::host
