/*
 * Ties each 3D component class to the string that templates and scene files use for it, so a
 * string changed here no longer matches data written with the old one.
 */
#include "engine/scene3d/SceneComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/scene3d/render/MeshRenderer.h"
#include "engine/scene3d/render/SpriteRenderer.h"

namespace engine {

void RegisterSceneComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
