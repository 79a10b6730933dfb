/*
 * Keeps one program-wide list of named factories, filled from the built-in set at first use and
 * then edited in place. Slots(), Install() and Reset() all reach it through Mutable(), so an
 * installed factory shows in the next walk of the slots. Install() swaps a factory without moving
 * its slot, so the creation order stays that of the built-in list.
 */
#include "core/game/SubSystemRegistry.h"

#include "core/game/systems/OldManSystem.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/TarrowSystem.h"
#include "core/game/systems/TutorialSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/world/SeasonSystem.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"

namespace {

std::vector<SubSystemRegistry::Slot> BuiltIn() {
    return {
        {"TimeSystem", SubSystemRegistry::Of<TimeSystem>()},
        {"WeatherSystem", SubSystemRegistry::Of<WeatherSystem>()},
        {"SeasonSystem", SubSystemRegistry::Of<SeasonSystem>()},
        {"OldManSystem", SubSystemRegistry::Of<OldManSystem>()},
        {"ResourcesSystem", SubSystemRegistry::Of<ResourcesSystem>()},
        {"TarrowSystem", SubSystemRegistry::Of<TarrowSystem>()},
        {"VisitorSystem", SubSystemRegistry::Of<VisitorSystem>()},
        {"TutorialSystem", SubSystemRegistry::Of<TutorialSystem>()},
        // The caption scheduler belongs to the screens, which install it.
        {"VoiceOverManager", nullptr},
    };
}

}  // namespace

std::vector<SubSystemRegistry::Slot>& SubSystemRegistry::Mutable() {
    // The list is built on the first call, so Install() works even from another file's static
    // initialiser.
    static std::vector<Slot> slots = BuiltIn();
    return slots;
}

const std::vector<SubSystemRegistry::Slot>& SubSystemRegistry::Slots() { return Mutable(); }

bool SubSystemRegistry::Install(std::string_view name, Factory factory) {
    for (Slot& slot : Mutable()) {
        if (slot.name == name) {
            slot.factory = std::move(factory);
            return true;
        }
    }
    return false;
}

// Slot references and iterators taken before this are no longer valid, and the VoiceOverManager
// slot is empty until its factory is installed again.
void SubSystemRegistry::Reset() { Mutable() = BuiltIn(); }
