/*
 * Connects a component to the event bus and to its manager. Each registration is passed to the bus
 * and also recorded here as a key and handler, so that destruction can take it back. Show, Hide
 * and OnDestroy announce the object by name and call hooks that derived classes override.
 */
#include "framework/panel/KBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Application.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/log/Log.h"
#include "framework/panel/KMgrBehaviour.h"

KBehaviour::KBehaviour(const KBehaviour& other)
    : engine::Component(other), mReceiveMsgOnlyObjActive(other.mReceiveMsgOnlyObjActive) {}

// Catches what OnDestroy left registered, as it does while the application is not playing; after a
// normal destroy the list is empty and this does nothing.
KBehaviour::~KBehaviour() { DropRegistrations(); }

KMgrBehaviour* KBehaviour::Mgr() {
    // The reference turns null when the manager is destroyed, so the next call looks it up again.
    if (KMgrBehaviour* manager = mPrivateMgr.Get()) return manager;
    mPrivateMgr = SetupMgr();
    if (!mPrivateMgr) Log::E("not set mgr yet");
    return mPrivateMgr.Get();
}

void KBehaviour::RegisterEventKey(int key, std::string_view idText, const OnEvent& handler) {
    KEventSystem* bus = nullptr;
    if (KMgrBehaviour* manager = Mgr()) bus = manager->EventSystem();
    // Without a manager the handler still reaches the one bus of the process.
    if (!bus) bus = KEventSystem::Instance();
    bus->Register(key, idText, handler);
    mRegistrations.emplace_back(key, handler);
}

void KBehaviour::UnRegisterEventKey(int key, const OnEvent& handler) {
    KEventSystem::Instance()->UnRegister(key, handler);
    // One record is erased per call; a handler recorded twice keeps its second record until it is
    // unregistered again or dropped with the object.
    auto found = std::find_if(mRegistrations.begin(), mRegistrations.end(), [&](const auto& registration) {
        return registration.first == key && registration.second.Equals(handler);
    });
    if (found != mRegistrations.end()) mRegistrations.erase(found);
}

void KBehaviour::SendEventKey(int key, const engine::Payload& param) { KEventSystem::Instance()->Send(key, param); }

OnEvent KBehaviour::MessageHandler() {
    return OnEvent::Keyed(this, "ProcessMsg",
                          [this](int key, const engine::Payload& param) {
                              engine::GameObject* object = gameObject();
                              // Activity is checked at delivery, not at registration, so an object
                              // registered while inactive hears messages once it becomes active.
                              if (mReceiveMsgOnlyObjActive && (!object || !object->activeInHierarchy())) return;
                              ProcessMsg(key, param);
                          })
        .GuardedBy(this);
}

void KBehaviour::DropRegistrations() {
    if (mRegistrations.empty()) return;
    std::vector<std::pair<int, OnEvent>> registrations;
    // Swapping empties the member list before the bus is called, so a repeated call finds nothing
    // to do.
    registrations.swap(mRegistrations);
    KEventSystem* bus = KEventSystem::Instance();
    for (const auto& [key, handler] : registrations) bus->UnRegister(key, handler);
}

void KBehaviour::Show(const UIDataPtr& data, bool playTween) {
    (void)playTween;
    gameObject()->SetActive(true);
    OnShow(data);
}

void KBehaviour::OnShow(const UIDataPtr& data) {
    (void)data;
    KEventSystem::SendEvent(GameSystemEvents::OnPanelShow, {std::string(name())});
}

void KBehaviour::Hide() {
    const std::string objectName = name();
    // The announcement and OnHide come before deactivation, so listeners and overrides still find
    // the object as it was while shown.
    KEventSystem::SendEvent(GameSystemEvents::OnPanelHide, {objectName});
    OnHide();
    gameObject()->SetActive(false);
    Log::I("On Hide:{0}", objectName);
}

void KBehaviour::OnDestroy() {
    // The hook runs first, while the manager reference and the registrations are still in place.
    OnBeforeDestroy();
    mPrivateMgr = nullptr;
    engine::Application* application = engine::Application::TryCurrent();
    if (!application || application->isPlaying()) DropRegistrations();
    if (!FrameworkHooks::GameIsDestroying()) {
        KEventSystem::SendEvent(GameSystemEvents::OnPanelClose, {std::string(name())});
    }
}
