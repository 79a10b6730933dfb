/*
 * Ties each panel and cell class of the purchase screens to a string name in the component
 * registry, which has to happen before they are looked up by name.
 */
#include "screens/iap/IapComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/iap/BuyFetarrowPanel.h"
#include "screens/iap/BuyMonthlyPanel.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"

void RegisterIapComponents() {
    engine::ComponentRegistry::Register<IAPPanel>("IAPPanel");
    engine::ComponentRegistry::Register<IapItem>("IapItem");
    engine::ComponentRegistry::Register<BuyMonthlyPanel>("BuyMonthlyPanel");
    engine::ComponentRegistry::Register<BuyFetarrowPanel>("BuyFetarrowPanel");
}
