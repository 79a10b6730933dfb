#pragma once
// Locks UI input on request by message: a delayed button lock, a general
// lock, and one locked object at a time. It listens to DelayLock, Lock and
// UnLock; the object locks reach it only when a caller hands the message to
// ProcessMsg directly.
#include "devtools/inputlock/UIFilterEvent.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "framework/panel/KMgrBehaviour.h"
#include "framework/singleton/MonoSingletonProperty.h"

class UIEventLockManager : public KMgrBehaviour {
public:
    static UIEventLockManager* Instance() { return MonoSingletonProperty<UIEventLockManager>::Instance(); }

    bool LockBtnOnClick() const { return mLockBtnOnClick; }
    void SetLockBtnOnClick(bool value) { mLockBtnOnClick = value; }
    bool Lock() const { return mLock; }
    void SetLock(bool value) { mLock = value; }
    engine::GameObject* LockedObj() const { return mLockedObj.Get(); }
    void SetLockedObj(engine::GameObject* object) { mLockedObj = object; }

    void OnSingletonInit() {}
    void Dispose() {}

    void ProcessMsg(int eventId, const engine::Payload& param) override;

protected:
    int SetupMgrId() override { return KMgrID::UIFilter; }
    void Awake() override;

private:
    void LockObject(const engine::Payload& param);
    void UnlockObject(const engine::Payload& param);

    bool mLockBtnOnClick = false;
    bool mLock = false;
    engine::Ref<engine::GameObject> mLockedObj;
};
