/*
 * Keeps a map from panel name to opener; Install fills it and Open looks a name up and calls what
 * it finds. Lookups go through find, so asking for an unknown name adds no entry.
 */
#include "online/boot/BootScreens.h"

#include <map>

#include "framework/log/Log.h"

namespace {

// Built on first use, so Install works even from another file's static initialiser.
std::map<std::string, BootScreens::Opener, std::less<>>& Openers() {
    static std::map<std::string, BootScreens::Opener, std::less<>> openers;
    return openers;
}

}  // namespace

void BootScreens::Install(std::string name, Opener opener) {
    if (!opener) {
        Openers().erase(name);
        return;
    }
    Openers()[std::move(name)] = std::move(opener);
}

bool BootScreens::Has(std::string_view name) { return Openers().find(name) != Openers().end(); }

bool BootScreens::Open(std::string_view name, UILevel level, bool fade) {
    const auto found = Openers().find(name);
    if (found == Openers().end()) {
        Log::E("No screen to open for " + std::string(name) + "; the game goes on without it");
        return false;
    }
    // A copy: an opener may install openers.
    const Opener opener = found->second;
    opener(level, fade);
    return true;
}

void BootScreens::Reset() { Openers().clear(); }
