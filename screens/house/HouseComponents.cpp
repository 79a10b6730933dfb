/*
 * Enters two of the house's component types in the registry, each under its own class name.
 */
#include "screens/house/HouseComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/house/MainPanel.h"
#include "screens/house/TimelineHelper.h"

void RegisterHouseComponents() {
    engine::ComponentRegistry::Register<MainPanel>("MainPanel");
    engine::ComponentRegistry::Register<TimelineBindingsHelp>("TimelineBindingsHelp");
}
