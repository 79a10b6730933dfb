/*
 * Ties the album's two panels and three cell classes to string keys in the component registry;
 * each key is spelled exactly like its class.
 */
#include "screens/album/AlbumComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/album/AlbumCells.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"

void RegisterAlbumComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<StudyPanel>("StudyPanel");
    ComponentRegistry::Register<CollectItemPanel>("CollectItemPanel");
    ComponentRegistry::Register<CollectItem>("CollectItem");
    ComponentRegistry::Register<WoodTitleItem>("WoodTitleItem");
    ComponentRegistry::Register<WoodUpdateItem>("WoodUpdateItem");
}
