#pragma once
// Listens, from its start, for the framework's test event 15000 and logs the
// first payload text of each.
#include "engine/core/object/Component.h"
#include "framework/events/OnEvent.h"

class EventGet : public engine::Component {
public:
    static constexpr int kTestEvent = 15000;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    OnEvent Handler();
};
