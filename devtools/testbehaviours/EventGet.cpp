/*
 * Registers a logging handler for the test event in Start and takes it off in OnDestroy.
 */
#include "devtools/testbehaviours/EventGet.h"

#include <string>

#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"

// Both calls build a fresh handler, so the owner and key must stay identical for them to
// correspond.
OnEvent EventGet::Handler() {
    return OnEvent::Keyed(this, "EventGet", [](int, const engine::Payload& param) {
                               Log::I(engine::PayloadGetOr<std::string>(param, 0, ""));
                           })
        .GuardedBy(this);
}

void EventGet::Start() { KEventSystem::RegisterEvent(kTestEvent, Handler()); }

void EventGet::OnDestroy() { KEventSystem::UnRegisterEvent(kTestEvent, Handler()); }
