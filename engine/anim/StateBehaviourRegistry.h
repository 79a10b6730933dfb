#pragma once
// State behaviour classes by the name controller data uses for them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/StateBehaviour.h"

namespace engine {

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<StateBehaviour, T>, "state behaviours derive from StateBehaviour");
        RegisterFactory(std::move(name), [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); });
    }
    // Registering a name again replaces its factory.
    static void RegisterFactory(std::string name, Factory factory);
    // Null when the name is unknown.
    static std::unique_ptr<StateBehaviour> Create(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
