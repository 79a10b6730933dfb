/*
 * Writes warnings up to a limit per interval and counts the rest, under one mutex. With a limit of
 * 20, 25 warnings in one interval give 20 lines and a count of 5; that count is written by the
 * first Warn after the interval, not by a timer.
 */
#include "server/core/RefusalLog.h"

#include "engine/base/LogSink.h"

namespace server {

RefusalLog& RefusalLog::Instance() {
    static RefusalLog log;
    return log;
}

void RefusalLog::SetLimit(int linesPerInterval, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    linesPerInterval_ = linesPerInterval;
    interval_ = interval;
    intervalStart_ = std::chrono::steady_clock::now();
    written_ = 0;
    suppressed_ = 0;
}

void RefusalLog::Warn(const std::string& line) {
    std::string summary;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (now - intervalStart_ >= interval_) {
            if (suppressed_ > 0) {
                summary = "[server] " + std::to_string(suppressed_) + " more refusals not logged";
            }
            intervalStart_ = now;
            written_ = 0;
            suppressed_ = 0;
        }
        if (written_ >= linesPerInterval_) {
            ++suppressed_;
            if (summary.empty()) return;
        } else {
            ++written_;
        }
    }
    // Written after the lock is released, so a slow log does not hold up other callers' counting.
    if (!summary.empty()) engine::LogSink::Write(engine::LogSeverity::Warning, summary);
    engine::LogSink::Write(engine::LogSeverity::Warning, line);
}

}  // namespace server
