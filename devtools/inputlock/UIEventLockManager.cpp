/*
 * Keeps three separate pieces of lock state and changes them as messages arrive; it blocks no
 * input itself, and other code reads the state through the accessors. ProcessMsg sets the two
 * flags directly and passes object locks to LockObject and UnlockObject, which unpack their
 * message with MessageIn.
 */
#include "devtools/inputlock/UIEventLockManager.h"

#include <memory>

#include "framework/log/Log.h"

std::string ToString(UIFilterEvent id) {
    switch (id) {
        case UIFilterEvent::Began: return "Began";
        case UIFilterEvent::DelayLock: return "DelayLock";
        case UIFilterEvent::Lock: return "Lock";
        case UIFilterEvent::UnLock: return "UnLock";
        case UIFilterEvent::LockObjEvent: return "LockObjEvent";
        case UIFilterEvent::UnlockObjEvent: return "UnlockObjEvent";
        case UIFilterEvent::Ended: return "Ended";
    }
    // Reached by a value outside the enumerators, which prints as its number.
    return std::to_string(static_cast<int>(id));
}

namespace {

// Accepts a message sent either as a shared pointer or as a plain value, and returns null for
// neither. The result points into the caller's shared or copy, so it must not outlive them.
template <class Msg>
Msg* MessageIn(const engine::Payload& param, std::shared_ptr<Msg>& shared, Msg& copy) {
    if (const auto* pointer = engine::PayloadPtr<std::shared_ptr<Msg>>(param, 0); pointer && *pointer) {
        shared = *pointer;
        return shared.get();
    }
    if (const auto* value = engine::PayloadPtr<Msg>(param, 0)) {
        copy = *value;
        return &copy;
    }
    return nullptr;
}

}  // namespace

void UIEventLockManager::Awake() {
    RegisterEvent(UIFilterEvent::DelayLock);
    RegisterEvent(UIFilterEvent::UnLock);
    RegisterEvent(UIFilterEvent::Lock);
    mLockBtnOnClick = false;
    mLock = false;
}

void UIEventLockManager::ProcessMsg(int eventId, const engine::Payload& param) {
    Log::I("{0}", eventId);
    switch (static_cast<UIFilterEvent>(eventId)) {
        case UIFilterEvent::DelayLock:
            Log::I("receive");
            // Separate from mLock: UnLock does not clear this flag, but SetLockBtnOnClick(false)
            // does.
            mLockBtnOnClick = true;
            break;
        case UIFilterEvent::Lock:
            Log::I("Lock");
            mLock = true;
            break;
        case UIFilterEvent::UnLock:
            Log::I("UnLock");
            mLock = false;
            break;
        case UIFilterEvent::LockObjEvent: LockObject(param); break;
        case UIFilterEvent::UnlockObjEvent: UnlockObject(param); break;
        default: break;
    }
}

// A second object cannot take the lock from the first; that is the sender's
// fault, reported as an error, and the first keeps it.
void UIEventLockManager::LockObject(const engine::Payload& param) {
    std::shared_ptr<UILockObjEventMsg> shared;
    UILockObjEventMsg copy;
    UILockObjEventMsg* msg = MessageIn(param, shared, copy);
    if (!msg) return;
    engine::GameObject* current = mLockedObj.Get();
    // Only a free lock takes the new object; asking again for the object already held changes
    // nothing and just warns.
    if (!current) {
        mLockedObj = msg->LockedObj;
    } else if (current == msg->LockedObj.Get()) {
        Log::W("error: curLockedObj is already seted");
    } else {
        Log::E("error: pre obj need unlocked");
    }
}

void UIEventLockManager::UnlockObject(const engine::Payload& param) {
    std::shared_ptr<UIUnlockObjEventMsg> shared;
    UIUnlockObjEventMsg copy;
    UIUnlockObjEventMsg* msg = MessageIn(param, shared, copy);
    if (!msg) return;
    engine::GameObject* current = mLockedObj.Get();
    // Only the object that holds the lock can release it. Two nulls also match here, so an empty
    // request on a free lock passes without a warning.
    if (current == msg->UnlockedObj.Get()) {
        // The sender sees this change only if it sent a shared pointer; a message sent by value is
        // changed in the local copy.
        msg->UnlockedObj = nullptr;
        mLockedObj = nullptr;
    } else if (!current) {
        Log::W("error: curLockedObj is already unlocked");
    } else {
        Log::E("error: pre obj need unlocked");
    }
}
