#include "core/scenes/WorldComponents.h"

#include "core/characters/CharacterStates.h"
#include "core/characters/OldManMat.h"
#include "core/characters/OldManObj.h"
#include "core/scenes/AnimalController.h"
#include "core/scenes/BackyardCanvas.h"
#include "core/scenes/CameraMove.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/FrontEvent.h"
#include "core/scenes/HouseEvent.h"
#include "core/scenes/SceneCanvas.h"
#include "engine/core/data/ComponentRegistry.h"

void RegisterWorldComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CanClickItem>("CanClickItem");
    ComponentRegistry::Register<FadeCtrl>("FadeCtrl");
    ComponentRegistry::Register<CameraMove>("CameraMove");
    ComponentRegistry::Register<AnimalController>("AnimalController");
    ComponentRegistry::Register<FrontEvent>("FrontEvent");
    ComponentRegistry::Register<HouseEvent>("HouseEvent");
    ComponentRegistry::Register<SceneCanvas>("SceneCanvas");
    ComponentRegistry::Register<BackyardCanvas>("BackyardCanvas");
    ComponentRegistry::Register<OldManObj>("OldManObj");
    ComponentRegistry::Register<OldManMat>("OldManMat");
    RegisterCharacterStates();
}
