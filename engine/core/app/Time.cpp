/*
 * Turns successive clock readings into per-frame steps and running totals, and lets game code read
 * them through static calls. Begin has to run before the first AdvanceFrame and with the same
 * clock, because each step is the difference from the previous reading. The static calls look up
 * the current application on every use and keep no state.
 */
#include "engine/core/app/Time.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/core/app/Clock.h"

namespace engine {

void TimeState::Begin(const Clock* clock) {
    clock_ = clock;
    origin_ = clock ? clock->Now() : 0.0;
    lastFrame_ = origin_;
}

void TimeState::AdvanceFrame(double now) {
    // A reading earlier than the last one gives a zero step, so the totals never run backwards.
    const double unscaled = std::max(0.0, now - lastFrame_);
    lastFrame_ = now;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    unscaledTime_ += unscaled;
    // The cap applies before the scale: at the default cap and scale 2, a 0.5 s frame is cut to
    // 0.333 s and advances time_ by 0.667 s. Unscaled time still gets the full 0.5 s.
    const double clamped = std::min(unscaled, static_cast<double>(maximumDeltaTime_));
    const double scaled = clamped * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    ++frameCount_;
}

double TimeState::RealtimeSinceStartup() const { return clock_ ? clock_->Now() - origin_ : 0.0; }

namespace {
template <class T, class F>
T ReadTime(F read, T fallback) {
    Application* application = Application::TryCurrent();
    return application ? read(application->time()) : fallback;
}
}  // namespace

float Time::DeltaTime() { return ReadTime([](const TimeState& t) { return t.DeltaTime(); }, 0.0f); }
float Time::UnscaledDeltaTime() { return ReadTime([](const TimeState& t) { return t.UnscaledDeltaTime(); }, 0.0f); }
double Time::TimeAsDouble() { return ReadTime([](const TimeState& t) { return t.TimeAsDouble(); }, 0.0); }
double Time::UnscaledTimeAsDouble() {
    return ReadTime([](const TimeState& t) { return t.UnscaledTimeAsDouble(); }, 0.0);
}
double Time::RealtimeSinceStartup() {
    return ReadTime([](const TimeState& t) { return t.RealtimeSinceStartup(); }, 0.0);
}
float Time::TimeScale() { return ReadTime([](const TimeState& t) { return t.TimeScale(); }, 1.0f); }
void Time::SetTimeScale(float scale) {
    if (Application* application = Application::TryCurrent()) application->time().SetTimeScale(scale);
}
std::uint64_t Time::FrameCount() {
    return ReadTime([](const TimeState& t) { return t.FrameCount(); }, std::uint64_t{0});
}

}  // namespace engine
