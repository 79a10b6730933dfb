#pragma once
// Base of the framework's managers: the registrations of the objects it
// manages reach the bus through it.
#include "framework/events/KEventSystem.h"
#include "framework/panel/KBehaviour.h"

class KMgrBehaviour : public KBehaviour {
public:
    KMgrBehaviour() : mEventSystem(KEventSystem::Instance()) {}
    KMgrBehaviour(const KMgrBehaviour& other) = default;

    KEventSystem* EventSystem() const { return mEventSystem; }
    int MgrId() {
        if (mMgrId < 0) mMgrId = SetupMgrId();
        return mMgrId;
    }
    virtual void Init() {}

protected:
    KMgrBehaviour* SetupMgr() override { return this; }
    virtual int SetupMgrId() = 0;

private:
    KEventSystem* mEventSystem = nullptr;
    int mMgrId = -1;
};
