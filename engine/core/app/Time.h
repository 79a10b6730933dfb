#pragma once
// Frame time as game code reads it. TimeState is the application's; the
// static Time facade reads the current application's (zeros when there is none).
#include <cstdint>

namespace engine {

class Clock;

class TimeState {
public:
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeAsDouble() const { return time_; }
    double UnscaledTimeAsDouble() const { return unscaledTime_; }
    double RealtimeSinceStartup() const;
    float TimeScale() const { return timeScale_; }
    // Negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // The longest scaled step one frame may take, however long it really lasted.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    std::uint64_t FrameCount() const { return frameCount_; }

private:
    friend class Application;
    void Begin(const Clock* clock);
    void AdvanceFrame(double now);

    const Clock* clock_ = nullptr;
    double origin_ = 0.0;
    double lastFrame_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::uint64_t frameCount_ = 0;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeAsDouble();
    static double UnscaledTimeAsDouble();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
};

}  // namespace engine
