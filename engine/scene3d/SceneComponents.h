#pragma once
// Registers the 3D place components under their type names for templates and
// scene files: "Camera", "BoxCollider", "MeshRenderer", "SkinnedMeshRenderer",
// "SpriteRenderer". Safe to call more than once.
namespace engine {
void RegisterSceneComponents();
}
