#pragma once
// Scene bits of the makers' test scenes that carry no behaviour of their own:
// a holder of references to look up, and an empty pool caller.
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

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
