#pragma once
// What the engine knows about a component type without knowing the type:
// its names, how to make a fresh one (templates, registry) and how to copy a
// live one (instantiation).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/util/TypeName.h"

namespace engine {

class Component;

struct ComponentType {
    std::type_index type;
    std::string fullName;
    std::string shortName;
    std::size_t size = 0;
    // Null when the type has no default constructor.
    std::function<std::unique_ptr<Component>()> create;
    // Null when the type cannot be copied; instantiation then builds a fresh one.
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    // Whether the type overrides Update / LateUpdate: the frame loop calls only those that do.
    bool updates = true;
    bool lateUpdates = true;
};

// Tells whether a component type overrides the per-frame hooks (defined in Component.h).
struct ComponentOverrides {
    template <class T>
    static bool Update();
    template <class T>
    static bool LateUpdate();
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType info = [] {
        ComponentType t{typeid(T), FullTypeName<T>(), ShortTypeName<T>(), sizeof(T), nullptr, nullptr,
                        ComponentOverrides::Update<T>(), ComponentOverrides::LateUpdate<T>()};
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            t.copy = [](const Component& original) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(original)));
            };
        }
        return t;
    }();
    return info;
}

}  // namespace engine
