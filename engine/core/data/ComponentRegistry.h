#pragma once
// Component types by the name templates use for them. Game components
// register once at start-up:
//   engine::ComponentRegistry::Register<MainPanel>("MainPanel");
// The engine's own Transform is registered as "Transform".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/ComponentType.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        RegisterType(std::move(name), ComponentTypeOf<T>());
    }
    // Registering a name again points it at the new type (with a warning when it differs).
    static void RegisterType(std::string name, const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
    // The registered name of a type; null when it was never registered.
    static const std::string* NameOf(const ComponentType& type);
    static std::vector<std::string> Names();
};

}  // namespace engine
