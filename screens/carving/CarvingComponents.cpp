/*
 * Registers both component types under strings spelled like their class names; renaming a class
 * does not change its string.
 */
#include "screens/carving/CarvingComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/carving/MakeWoodenPanel.h"
#include "screens/carving/UnLockWoodenItem.h"

void RegisterCarvingComponents() {
    engine::ComponentRegistry::Register<MakeWoodenPanel>("MakeWoodenPanel");
    engine::ComponentRegistry::Register<UnLockWoodenItem>("UnLockWoodenItem");
}
