/*
 * Steps coroutines in two passes, ResumeAfterUpdate and ResumeAtEndOfFrame. Start runs a routine
 * up to its first wait; each wait reaches Suspend through detail::SuspendOn, which records the
 * condition in the routine's entry, and a later pass tests it and resumes the innermost frame.
 * Resumed code may start or stop routines, so Kill only marks an entry dead, and Compact erases
 * dead entries once the iterating_ depth is back at zero.
 */
#include "engine/core/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace engine {

namespace detail {

void SuspendOn(RoutineEntry* entry, std::coroutine_handle<> handle, const RoutineWaitRequest& request) {
    Application* application = Application::TryCurrent();
    if (!entry || !application) {
        LogSink::Write(LogSeverity::Error, "A routine waited outside the routine scheduler; it will not resume");
        // Nothing is recorded, so the frame stays suspended until its Routine object is destroyed.
        return;
    }
    application->routines().Suspend(*entry, handle, request);
}

void SetCurrent(RoutineEntry* entry, std::coroutine_handle<> handle) {
    if (entry) entry->current = handle;
}

void MarkFinished(RoutineEntry* entry) {
    if (entry) entry->finished = true;
}

// Call only while an exception is being handled, as in unhandled_exception: the bare throw
// rethrows the current one to sort it by type.
void ReportRoutineException() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogSink::Write(LogSeverity::Error, std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        LogSink::Write(LogSeverity::Error, "Routine ended by an unknown exception");
    }
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    Application* application = Application::TryCurrent();
    return application && application->routines().IsRunning(*this);
}

RoutineScheduler::RoutineScheduler(Application& application) : application_(application) {}

RoutineScheduler::~RoutineScheduler() {
    // Frames may hold handles into each other only through their own Routine
    // objects, so destroying the tops in any order frees everything.
    for (auto& entry : entries_) entry->top = Routine();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // An empty or finished routine yields a handle with id 0, which reads as not valid.
    if (!routine.IsValid() || routine.IsDone()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextId_;
    entry->owner = &owner;
    entry->current = routine.handle_;
    // The promise keeps this raw pointer. It stays good when entries_ grows because the entry
    // itself lives on the heap.
    routine.handle_.promise().entry = entry.get();
    entry->top = std::move(routine);
    RoutineEntry& started = *entry;
    byId_[started.id] = &started;
    entries_.push_back(std::move(entry));
    ++owner.routineCount_;
    const RoutineHandle handle{started.id};
    // The first step runs inside this call and may start or stop other routines; the raised depth
    // keeps Compact from freeing the started entry meanwhile. A routine that never waits has
    // already ended when its handle is returned.
    ++iterating_;
    Resume(started);
    --iterating_;
    if (iterating_ == 0) Compact();
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return;
    RoutineEntry& entry = *it->second;
    if (entry.running) {
        // Its frame is on the stack; it is destroyed as soon as it suspends.
        entry.stopRequested = true;
        return;
    }
    Kill(entry);
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    // Entries may be appended while frames are destroyed; index, don't iterate.
    ++iterating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.dead || entry.owner != &owner) continue;
        if (entry.running) {
            // Its frame is on the stack and ends when it suspends; the owner
            // may be freed before then, so the entry lets go of it now.
            entry.stopRequested = true;
            if (owner.routineCount_ > 0) --owner.routineCount_;
            // With the owner cleared, the later Kill does not lower the count a second time.
            entry.owner = nullptr;
        } else {
            Kill(entry);
        }
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    auto it = byId_.find(handle.id);
    return it != byId_.end() && !it->second->dead && !it->second->stopRequested;
}

// Dead entries stay in the list until Compact, so they are subtracted.
std::size_t RoutineScheduler::RunningCount() const { return entries_.size() - deadCount_; }

void RoutineScheduler::Suspend(RoutineEntry& entry, std::coroutine_handle<> handle,
                               const detail::RoutineWaitRequest& request) {
    using Kind = detail::RoutineWaitRequest::Kind;
    entry.current = handle;
    entry.waitKind = request.kind;
    entry.waitFrame = application_.time().FrameCount();
    entry.waitFromEndPhase = inEndPhase_;
    // Zero or negative frame counts wait one frame.
    entry.waitFrames = std::max(1, request.frames);
    entry.predicate = request.predicate;
    entry.operation = request.operation;
    if (request.kind == Kind::ScaledSeconds) {
        entry.waitUntil = application_.time().TimeAsDouble() + request.seconds;
    } else if (request.kind == Kind::RealSeconds) {
        entry.waitUntil = application_.time().RealtimeSinceStartup() + request.seconds;
    }
}

// Tells whether the recorded wait is over in the given pass. An end-of-frame wait begun during the
// update of frame 10 ends in that frame's end pass; one begun in the end pass itself holds until
// frame 11.
bool RoutineScheduler::IsReady(RoutineEntry& entry, bool endPhase) {
    using Kind = detail::RoutineWaitRequest::Kind;
    const std::uint64_t frame = application_.time().FrameCount();
    if (entry.waitKind == Kind::EndOfFrame) {
        return endPhase && (frame > entry.waitFrame || !entry.waitFromEndPhase);
    }
    // Other waits end only in the update pass of a later frame, so even a wait of zero seconds
    // lasts until the next frame.
    if (endPhase || frame <= entry.waitFrame) return false;
    switch (entry.waitKind) {
        case Kind::NextFrame: return true;
        // Three frames requested in frame 10 end in frame 13.
        case Kind::Frames: return frame >= entry.waitFrame + static_cast<std::uint64_t>(entry.waitFrames);
        case Kind::ScaledSeconds: return application_.time().TimeAsDouble() >= entry.waitUntil;
        case Kind::RealSeconds: return application_.time().RealtimeSinceStartup() >= entry.waitUntil;
        // A missing predicate or operation counts as fulfilled, so the routine is not stuck.
        case Kind::Until: return !entry.predicate || entry.predicate();
        case Kind::While: return !entry.predicate || !entry.predicate();
        case Kind::Async: return !entry.operation || entry.operation->IsDone();
        case Kind::EndOfFrame: return false;
    }
    return false;
}

bool RoutineScheduler::IsReadyGuarded(RoutineEntry& entry, bool endPhase) {
    // A predicate is game code: it may stop this routine or destroy its owner,
    // which must not free the frame (or the predicate) while it runs.
    entry.running = true;
    const bool ready = IsReady(entry, endPhase);
    entry.running = false;
    if (entry.stopRequested) {
        Kill(entry);
        return false;
    }
    return ready;
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    entry.running = true;
    // The old wait is released before resuming, because the routine may call Suspend during resume
    // and store its next one in the same fields.
    entry.predicate = nullptr;
    entry.operation.reset();
    entry.current.resume();
    entry.running = false;
    // A stop requested during the step wins even if the routine has suspended again.
    if (entry.finished || entry.stopRequested) Kill(entry);
}

void RoutineScheduler::Kill(RoutineEntry& entry) {
    if (entry.dead) return;
    // The bookkeeping is finished before the frame is destroyed, since destructors of its locals
    // may call back into the scheduler and must find this entry already dead.
    entry.dead = true;
    ++deadCount_;
    byId_.erase(entry.id);
    if (entry.owner && entry.owner->routineCount_ > 0) --entry.owner->routineCount_;
    entry.owner = nullptr;
    entry.predicate = nullptr;
    entry.operation.reset();
    // Destroying the top frame destroys the nested routines it awaits.
    ++iterating_;
    Routine doomed = std::move(entry.top);
    doomed = Routine();
    --iterating_;
}

void RoutineScheduler::ResumeAfterUpdate() {
    ++iterating_;
    // The count is taken up front, so routines started during the pass, which have already run
    // their first step in Start, wait for a later one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.dead || entry.running) continue;
        if (IsReadyGuarded(entry, false)) Resume(entry);
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    // Lets Suspend note that a wait began in this pass, which IsReady needs to hold it until a
    // later frame.
    inEndPhase_ = true;
    ++iterating_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.dead || entry.running) continue;
        if (IsReadyGuarded(entry, true)) Resume(entry);
    }
    --iterating_;
    inEndPhase_ = false;
    if (iterating_ == 0) Compact();
}

// Call only at iterating_ zero: it frees entries that functions further up the stack may still
// hold by reference.
void RoutineScheduler::Compact() {
    if (deadCount_ == 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& entry) { return entry->dead; });
    deadCount_ = 0;
}

}  // namespace engine
