/*
 * Enters OutSidePanel in the component registry under its own class name.
 */
#include "screens/frontyard/FrontYardComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/frontyard/OutSidePanel.h"

void RegisterFrontYardComponents() { engine::ComponentRegistry::Register<OutSidePanel>("OutSidePanel"); }
