#pragma once
// Components that keep Refs beyond those read from template fields list them
// in VisitReferences, so that an instantiated copy points at its own copies of
// the objects inside the original rather than at the original's.
#include <vector>

#include "engine/core/object/Ref.h"

namespace engine {

class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    virtual void Visit(RefBase& reference) = 0;

    template <class T>
    void operator()(Ref<T>& reference) {
        Visit(reference);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& references) {
        for (auto& reference : references) Visit(reference);
    }
};

}  // namespace engine
