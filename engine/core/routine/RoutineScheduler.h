#pragma once
// Runs the routines started on components: resumes each one whose wait is
// over, once per frame after Update (and, for end-of-frame waits, after the
// render), and destroys a routine's frames when it is stopped.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {

class Component;
class Application;

struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine top;
    std::coroutine_handle<> current;
    detail::RoutineWaitRequest::Kind waitKind = detail::RoutineWaitRequest::Kind::NextFrame;
    std::uint64_t waitFrame = 0;
    bool waitFromEndPhase = false;
    int waitFrames = 1;
    double waitUntil = 0.0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool dead = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Application& application);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& owner);
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t RunningCount() const;

    // The frame loop's two resume points.
    void ResumeAfterUpdate();
    void ResumeAtEndOfFrame();

    // Used by the awaiters.
    void Suspend(RoutineEntry& entry, std::coroutine_handle<> handle, const detail::RoutineWaitRequest& request);
    bool InEndPhase() const { return inEndPhase_; }

private:
    bool IsReady(RoutineEntry& entry, bool endPhase);
    bool IsReadyGuarded(RoutineEntry& entry, bool endPhase);
    void Resume(RoutineEntry& entry);
    void Kill(RoutineEntry& entry);
    void Compact();

    Application& application_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::unordered_map<std::uint64_t, RoutineEntry*> byId_;
    std::uint64_t nextId_ = 0;
    int iterating_ = 0;
    bool inEndPhase_ = false;
    std::size_t deadCount_ = 0;
};

}  // namespace engine
