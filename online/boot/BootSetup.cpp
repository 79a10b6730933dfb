#include "online/boot/BootSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "online/boot/AntiAddictRules.h"
#include "online/boot/BootScreens.h"
#include "online/boot/UIRoot.h"

void RegisterBootComponents() { engine::ComponentRegistry::Register<UIRoot>("UIRoot"); }

void UninstallBootHooks() {
    BootScreens::Reset();
    AntiAddictRules::Reset();
}
