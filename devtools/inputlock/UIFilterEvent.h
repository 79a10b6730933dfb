#pragma once
// The input-lock messages, in the UI filter's id block.
#include <memory>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "framework/panel/KMgrID.h"

enum class UIFilterEvent {
    Began = KMgrID::UIFilter,
    DelayLock,
    Lock,
    UnLock,
    LockObjEvent,
    UnlockObjEvent,
    Ended,
};

std::string ToString(UIFilterEvent id);

// Payload slot 0 of a LockObjEvent message (by value or as a shared pointer).
struct UILockObjEventMsg {
    int EventID = static_cast<int>(UIFilterEvent::LockObjEvent);
    engine::Ref<engine::GameObject> LockedObj;
};

// Payload slot 0 of an UnlockObjEvent message. Sent as a shared pointer, the
// message's object is cleared once the unlock took place.
struct UIUnlockObjEventMsg {
    int EventID = static_cast<int>(UIFilterEvent::UnlockObjEvent);
    engine::Ref<engine::GameObject> UnlockedObj;
};
