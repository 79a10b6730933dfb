/*
 * Chains the boot layer's registrations into one call; the undo also empties the screen openers,
 * which RegisterBootComponents does not fill itself.
 */
#include "online/boot/BootSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "online/binding/BindingSetup.h"
#include "online/boot/AntiAddictRules.h"
#include "online/boot/BootScreens.h"
#include "online/boot/UIRoot.h"
#include "online/realname/RealNameSetup.h"

void RegisterBootComponents() {
    engine::ComponentRegistry::Register<UIRoot>("UIRoot");
    InstallRealNameRules();
    RegisterBindingComponents();
}

void UninstallBootHooks() {
    BootScreens::Reset();
    AntiAddictRules::Reset();
    UninstallRealNameRules();
}
