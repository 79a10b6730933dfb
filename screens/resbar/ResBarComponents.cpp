/*
 * Ties the name ResToolPanel to its class in the component registry.
 */
#include "screens/resbar/ResBarComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/resbar/ResToolPanel.h"

void RegisterResBarComponents() { engine::ComponentRegistry::Register<ResToolPanel>("ResToolPanel"); }
