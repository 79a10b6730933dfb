/*
 * Enters the shop panel and its offer cell in the component registry under their string keys.
 */
#include "screens/shop/ShopComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopPanel.h"

void RegisterShopComponents() {
    engine::ComponentRegistry::Register<ShopPanel>("ShopPanel");
    engine::ComponentRegistry::Register<ShopItem>("ShopItem");
}
