/*
 * Binds the name "WorkPanel" to its class in the engine's component registry.
 */
#include "screens/backyard/BackyardComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/backyard/WorkPanel.h"

void RegisterBackyardComponents() { engine::ComponentRegistry::Register<WorkPanel>("WorkPanel"); }
