#pragma once
// The framework's base component. Handlers registered through it reach the
// event bus through the object's manager and are dropped when the object is
// destroyed; showing, hiding and destroying announce the object by name
// (OnPanelShow, OnPanelHide, OnPanelClose; no close announcement while the
// game is being torn down for a restart).
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/Payload.h"
#include "framework/events/EventId.h"
#include "framework/events/OnEvent.h"
#include "framework/panel/IUIData.h"

class KMgrBehaviour;

class KBehaviour : public engine::Component {
public:
    KBehaviour() = default;
    // A copy registers nothing: registrations belong to the object that made them.
    KBehaviour(const KBehaviour& other);
    ~KBehaviour() override;

    template <EventIdType E>
    void RegisterEvent(E id, const OnEvent& handler) {
        RegisterEventKey(EventKey(id), EventIdText(id), handler);
    }
    template <EventIdType E>
    void UnRegisterEvent(E id, const OnEvent& handler) {
        UnRegisterEventKey(EventKey(id), handler);
    }
    // The package's message path: the object's ProcessMsg hears these ids
    // (only while its object is active, unless told otherwise).
    template <EventIdType E>
    void RegisterEvent(E id) {
        RegisterEventKey(EventKey(id), EventIdText(id), MessageHandler());
    }
    template <EventIdType E>
    void RegisterEvents(const std::vector<E>& ids) {
        for (E id : ids) RegisterEvent(id);
    }
    template <EventIdType E>
    void SendMsg(E id, const engine::Payload& param = {}) {
        SendEventKey(EventKey(id), param);
    }

    virtual void Show(const UIDataPtr& data, bool playTween);
    virtual void Hide();

    bool ReceiveMsgOnlyObjActive() const { return mReceiveMsgOnlyObjActive; }
    void SetReceiveMsgOnlyObjActive(bool value) { mReceiveMsgOnlyObjActive = value; }
    std::size_t RegistrationCount() const { return mRegistrations.size(); }

protected:
    // The package's message hook.
    virtual void ProcessMsg(int eventId, const engine::Payload& param) {
        (void)eventId;
        (void)param;
    }
    virtual KMgrBehaviour* SetupMgr() = 0;
    virtual void OnShow(const UIDataPtr& data);
    virtual void OnHide() {}
    virtual void OnBeforeDestroy() {}
    void OnDestroy() override;

    // The manager, set up on first need; null (after an error line) when there is none.
    KMgrBehaviour* Mgr();

private:
    void RegisterEventKey(int key, std::string_view idText, const OnEvent& handler);
    void UnRegisterEventKey(int key, const OnEvent& handler);
    void SendEventKey(int key, const engine::Payload& param);
    OnEvent MessageHandler();
    void DropRegistrations();

    bool mReceiveMsgOnlyObjActive = true;
    engine::Ref<KMgrBehaviour> mPrivateMgr;
    std::vector<std::pair<int, OnEvent>> mRegistrations;
};
