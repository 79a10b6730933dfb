/*
 * Ties component names to C++ types in the engine's registry. The engine's own groups go first,
 * then the components of the places, and the character states last through their own function.
 */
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
#include "engine/anim/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/data/ComponentRegistry.h"
#include "engine/scene3d/SceneComponents.h"

void RegisterWorldComponents() {
    // The engine's own components the place scenes are made of.
    engine::RegisterSceneComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterAudioComponents();
    using engine::ComponentRegistry;
    // The string is the key the type is registered under, separate from the class name: renaming
    // the class can leave it alone, but changing the string cuts off data that uses the old one. A
    // new component needs its own line here.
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
