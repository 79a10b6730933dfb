#pragma once
// Listens, from its start, for the framework's test event 15000 and logs the
// first payload text of each.
#include "engine/core/object/Component.h"
#include <vector>

#include "engine/core/object/Ref.h"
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

// Scene bits of the makers' test scenes that carry no behaviour of their own.
class GetTestFindReferencer : public engine::Component {};

class TestFindReferencer : public engine::Component {
public:
    std::vector<engine::Ref<GetTestFindReferencer>> referencers;

    void VisitReferences(engine::ReferenceVisitor& visitor) override {
        engine::Component::VisitReferences(visitor);
        visitor(referencers);
    }
};

class CallPool : public engine::Component {};
