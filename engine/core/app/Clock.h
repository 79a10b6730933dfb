#pragma once
// Where the frame loop gets its time from. Play uses the real clock; tests use
// a manual one, so a frame lasts exactly what the test says and a long wait
// costs no real time.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Called once at the start of every frame, before Now() is read for it.
    virtual void BeginFrame() {}
    // Monotonic seconds since the clock was made.
    virtual double Now() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // The real loop idles here until the next frame is due.
    virtual void SleepUntil(double now) { (void)now; }
};

class RealClock final : public Clock {
public:
    RealClock();
    double Now() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
    void SleepUntil(double now) override;

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
public:
    // UTC starts at 2024-01-01T00:00:00Z unless set.
    ManualClock();

    // Every frame advances the clock by this much (1/30 s by default).
    void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
    double frameDelta() const { return frameDelta_; }
    // Time passing inside a frame (or between frames): shows in real-time reads
    // at once and in the next frame's delta.
    void Advance(double seconds) { now_ += seconds; }
    void SetUtcNow(std::chrono::system_clock::time_point utc);
    void SetUtcNowUnixSeconds(std::int64_t seconds);

    void BeginFrame() override { now_ += frameDelta_; }
    double Now() const override { return now_; }
    std::chrono::system_clock::time_point UtcNow() const override;

private:
    double now_ = 0.0;
    double frameDelta_ = 1.0 / 30.0;
    // UTC at now_ == utcAnchorNow_.
    std::chrono::system_clock::time_point utcAnchor_;
    double utcAnchorNow_ = 0.0;
};

}  // namespace engine
