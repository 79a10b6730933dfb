/*
 * Registers the bag's two panels and their two cell types under the names templates use; each
 * string must match the name written in the template exactly.
 */
#include "screens/bag/BagComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/bag/AttachmentItem.h"
#include "screens/bag/BagListItem.h"
#include "screens/bag/BagPanel.h"
#include "screens/bag/ItemListPanel.h"

void RegisterBagComponents() {
    engine::ComponentRegistry::Register<BagPanel>("BagPanel");
    engine::ComponentRegistry::Register<BagListItem>("BagListItem");
    engine::ComponentRegistry::Register<ItemListPanel>("ItemListPanel");
    engine::ComponentRegistry::Register<AttachmentItem>("AttachmentItem");
}
