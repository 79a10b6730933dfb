#pragma once
// How the game manager makes its nine sub-systems. Each slot has a name and a
// factory that adds the component to the holder object; the game manager
// walks the slots in order at wake-up and initialises them in the same order
// during start-up. Core's own sub-systems are built in. A later layer (the
// voice-over scheduler of the screens) installs its factory into its slot at
// start-up, so core never names a type above it. A slot without a factory is
// skipped with an error line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "framework/singleton/ISingleton.h"

class SubSystemRegistry {
public:
    // Adds the sub-system to the holder and returns it; it must be an ISingleton.
    using Factory = std::function<engine::Component*(engine::GameObject& holder)>;

    struct Slot {
        std::string name;
        Factory factory;
    };

    // The slots in creation order.
    static const std::vector<Slot>& Slots();
    // Replaces the factory of a named slot; false when there is no such slot.
    static bool Install(std::string_view name, Factory factory);
    // Back to the built-in factories (the installed ones dropped).
    static void Reset();

    // A factory for a MonoSingleton type: adds it and makes it the type's
    // stored instance, so Existing() finds it at once.
    template <class T>
    static Factory Of() {
        return [](engine::GameObject& holder) -> engine::Component* {
            T* added = holder.AddComponent<T>();
            if (added) T::Instance();
            return added;
        };
    }

private:
    static std::vector<Slot>& Mutable();
};
