#include "framework/events/KEventSystem.h"

#include <algorithm>
#include <string>

#include "framework/log/Log.h"

namespace {

// Keeps removed entries in place while any walk of the list is running, so
// indices stay valid and entries stay alive under the handler being called.
class WalkGuard {
public:
    explicit WalkGuard(int& walking) : walking_(walking) { ++walking_; }
    ~WalkGuard() { --walking_; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& walking_;
};

}  // namespace

bool KEventSystem::ListenerWrap::Contains(const OnEvent& handler) const {
    // A handler whose object is gone counts as absent: a new object at the same address is another listener.
    return std::any_of(mEventList.begin(), mEventList.end(), [&](const auto& entry) {
        return !entry->removed && entry->handler.IsTargetAlive() && entry->handler.Equals(handler);
    });
}

bool KEventSystem::ListenerWrap::Add(const OnEvent& handler) {
    if (Contains(handler)) return false;
    for (auto& entry : mEventList) {
        if (!entry->removed && !entry->handler.IsTargetAlive()) {
            entry->removed = true;
            mHasRemoved = true;
        }
    }
    Compact();
    mEventList.push_back(std::make_shared<Entry>(Entry{handler, false}));
    return true;
}

bool KEventSystem::ListenerWrap::Remove(const OnEvent& handler) {
    for (auto& entry : mEventList) {
        if (entry->removed || !entry->handler.Equals(handler)) continue;
        entry->removed = true;
        mHasRemoved = true;
        Compact();
        return true;
    }
    return false;
}

void KEventSystem::ListenerWrap::Clear() {
    for (auto& entry : mEventList) entry->removed = true;
    mHasRemoved = !mEventList.empty();
    Compact();
}

void KEventSystem::ListenerWrap::Compact() {
    if (mWalking > 0 || !mHasRemoved) return;
    std::erase_if(mEventList, [](const auto& entry) { return entry->removed; });
    mHasRemoved = false;
}

std::size_t KEventSystem::ListenerWrap::Count() const {
    return static_cast<std::size_t>(
        std::count_if(mEventList.begin(), mEventList.end(), [](const auto& entry) { return !entry->removed; }));
}

void KEventSystem::ListenerWrap::Fire(int key, const engine::Payload& param) {
    {
        WalkGuard guard(mWalking);
        // The size is read again each step: handlers appended meanwhile are called too.
        for (std::size_t i = 0; i < mEventList.size(); ++i) {
            std::shared_ptr<Entry> entry = mEventList[i];
            if (entry->removed) continue;
            entry->handler(key, param);
        }
    }
    Compact();
}

KEventSystem::KEventSystem() { mAllListenerMap.reserve(50); }

void KEventSystem::UnInit() {
    KEventSystem* bus = Instance();
    for (auto& [key, wrap] : bus->mAllListenerMap) wrap->Clear();
    bus->mAllListenerMap.clear();
}

bool KEventSystem::Register(int key, std::string_view idText, const OnEvent& handler) {
    auto& wrap = mAllListenerMap[key];
    if (!wrap) wrap = std::make_shared<ListenerWrap>();
    if (!wrap->Add(handler)) {
        Log::W("Already Register Same Event:" + std::string(idText));
        return false;
    }
    return true;
}

void KEventSystem::UnRegister(int key, const OnEvent& handler) {
    auto found = mAllListenerMap.find(key);
    if (found == mAllListenerMap.end()) return;
    found->second->Remove(handler);
}

void KEventSystem::UnRegister(int key) {
    auto found = mAllListenerMap.find(key);
    if (found == mAllListenerMap.end()) return;
    found->second->Clear();
    mAllListenerMap.erase(found);
}

bool KEventSystem::Send(int key, const engine::Payload& param) {
    auto found = mAllListenerMap.find(key);
    if (found == mAllListenerMap.end()) return false;
    // Held here so that emptying the bus from a handler cannot free the list being walked.
    std::shared_ptr<ListenerWrap> wrap = found->second;
    wrap->Fire(key, param);
    return true;
}

std::size_t KEventSystem::HandlerCount(int key) const {
    auto found = mAllListenerMap.find(key);
    return found == mAllListenerMap.end() ? 0 : found->second->Count();
}
