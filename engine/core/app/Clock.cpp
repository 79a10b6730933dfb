/*
 * Gives the frame loop elapsed seconds and a UTC time, either from the system clocks or from a
 * counter moved by hand. The two are read separately, so a change of UTC leaves elapsed seconds
 * alone.
 */
#include "engine/core/app/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

std::chrono::system_clock::time_point RealClock::UtcNow() const { return std::chrono::system_clock::now(); }

void RealClock::SleepUntil(double now) {
    const double wait = now - Now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

ManualClock::ManualClock() { SetUtcNowUnixSeconds(1704067200); }

void ManualClock::SetUtcNow(std::chrono::system_clock::time_point utc) {
    utcAnchor_ = utc;
    utcAnchorNow_ = now_;
}

void ManualClock::SetUtcNowUnixSeconds(std::int64_t seconds) {
    SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)));
}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
    // UTC follows the counter from the last set point: set at now_ 2.0 and read at 5.0, it is
    // three seconds past utcAnchor_.
    const auto elapsed = std::chrono::duration<double>(now_ - utcAnchorNow_);
    return utcAnchor_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

}  // namespace engine
