#pragma once
// The local notification for the Tarrow's return: scheduled when the game
// goes to the background while the old man works or rests and the return
// still lies ahead, cancelled when the game comes back.
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class NotificationMgr : public engine::Component {
public:
    static NotificationMgr* instance() { return instance_.Get(); }

    bool IsAllowedNotification() const;
    // Both ask the host to open the system's notification settings when the
    // game may not notify.
    void SetAllowedNotification();
    void InitNotification();
    void CleanNotification();

    static constexpr int kTitleDocId = 31;
    static constexpr int kTextDocId = 32;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ScheduleTarrowReturn();

    static inline engine::Ref<NotificationMgr> instance_;
};
