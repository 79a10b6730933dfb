/*
 * Keeps the game's icon lookup in a function-local static, built on first use, and answers nothing
 * while no hook is installed.
 */
#include "framework/localisation/LocalisationHooks.h"

LocalisationHooks::IconNameById& LocalisationHooks::Installed() {
    static IconNameById hook;
    return hook;
}

std::optional<std::string> LocalisationHooks::IconPicName(int iconId) {
    if (const auto& hook = Installed()) return hook(iconId);
    return std::nullopt;
}

void LocalisationHooks::SetIconNameById(IconNameById hook) { Installed() = std::move(hook); }

void LocalisationHooks::Reset() { Installed() = nullptr; }
