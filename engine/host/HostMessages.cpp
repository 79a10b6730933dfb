/*
 * Keeps the installed host and the receivers, by object name, in one state behind one mutex. Send
 * touches none of it and only queues; the table is read when Deliver runs.
 */
#include "engine/host/HostMessages.h"

#include <map>
#include <mutex>

#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"

namespace engine::host {

namespace {

struct Holder {
    int key = 0;
    HostMessages::Receiver receiver;
};

struct State {
    std::mutex mutex;
    std::shared_ptr<HostActivity> host;
    std::map<std::string, Holder> receivers;
    int nextKey = 1;
};

State& Shared() {
    static State state;
    return state;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& argument) {
    // Copied out so that the receiver runs without the lock: it may call Receive or Release, which
    // take the same non-recursive mutex.
    HostMessages::Receiver receiver;
    {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        const auto found = state.receivers.find(objectName);
        if (found != state.receivers.end()) receiver = found->second.receiver;
    }
    if (!receiver) {
        LogSink::Write(LogSeverity::Warning, "Host message " + method + " for " + objectName + ": nobody receives it");
        return;
    }
    receiver(method, argument);
}

}  // namespace

std::shared_ptr<HostActivity> HostMessages::Install(std::shared_ptr<HostActivity> host) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    std::swap(state.host, host);
    return host;
}

HostActivity* HostMessages::Current() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.host.get();
}

int HostMessages::Receive(const std::string& objectName, Receiver receiver) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    const int key = state.nextKey++;
    state.receivers[objectName] = Holder{key, std::move(receiver)};
    return key;
}

// An old object may let go late: if it held key 1 and its successor holds key 2, Release with 1
// leaves the successor in place.
void HostMessages::Release(const std::string& objectName, int key) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    const auto found = state.receivers.find(objectName);
    if (found != state.receivers.end() && found->second.key == key) state.receivers.erase(found);
}

void HostMessages::Send(const std::string& objectName, const std::string& method, const std::string& argument) {
    // The strings are captured by value because the caller's may be gone by delivery.
    MainThreadQueue::Instance().Post(
        [objectName, method, argument] { Deliver(objectName, method, argument); });
}

void HostMessages::Reset() {
    State& state = Shared();
    // Declared outside the lock's scope, so that a host whose last owner this is gets destroyed
    // after the mutex is free. nextKey goes on counting, so earlier keys match no later holder.
    std::shared_ptr<HostActivity> old;
    {
        std::lock_guard lock(state.mutex);
        old = std::move(state.host);
        state.receivers.clear();
    }
}

}  // namespace engine::host
