/*
 * Turns the 3D place into a flat list of paint items. Build walks the game objects once to gather
 * cameras, sprites and meshes, then projects each sprite and mesh through each camera, the lowest
 * camera depth first. PlaceSprite and PlaceMesh give an item with its distance, or nothing when
 * Project refuses its points. Within a camera the items run from far to near, so painting the list
 * in order lets nearer things cover farther ones.
 */
#include "engine/render/ScenePaintItems.h"

#include <algorithm>
#include <set>

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Layers.h"
#include "engine/input/PerApplication.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/scene3d/render/MeshRenderer.h"
#include "engine/scene3d/render/SpriteRenderer.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/canvas/Canvas.h"

namespace engine {
namespace {

// The distance holds for one camera only and serves to sort that camera's items.
struct Placed {
    float distance = 0.0f;
    PaintItem item;
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen points of world points, or nothing when any of them is not in front of the camera.
bool Project(const Camera& camera, const std::vector<Vector3>& world, std::vector<Vector3>& screen) {
    screen.clear();
    for (const Vector3& point : world) {
        const Vector3 projected = camera.WorldToScreenPoint(point);
        // Nothing is clipped at the near plane: an object partly behind it disappears whole.
        if (projected.z <= camera.nearClipPlane()) return false;
        screen.push_back(projected);
    }
    // One point nearer than the far plane is enough to keep the object. An empty list gives false.
    return std::any_of(screen.begin(), screen.end(), [&](const Vector3& p) { return p.z < camera.farClipPlane(); });
}

std::optional<Placed> PlaceSprite(const Camera& camera, const SpriteRenderer& renderer, const Resources& resources) {
    const SpritePtr& sprite = renderer.sprite();
    const Transform* t = renderer.transform();
    // The fallback avoids dividing by zero: a sprite 200 wide then measures 2 units.
    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    const float w = sprite->width / ppu;
    const float h = sprite->height / ppu;
    // The pivot is a fraction of the size and sits at the local origin: width 2 with pivot 0.5
    // spans -1 to 1.
    const float x0 = -sprite->pivot.x * w;
    const float y0 = -sprite->pivot.y * h;
    // Must keep the corner order of PaintItem, because the texture coordinates are matched to
    // corners by index.
    const std::vector<Vector3> local{{x0, y0, 0.0f}, {x0, y0 + h, 0.0f}, {x0 + w, y0 + h, 0.0f}, {x0 + w, y0, 0.0f}};
    std::vector<Vector3> world;
    for (const Vector3& p : local) world.push_back(t->TransformPoint(p));
    std::vector<Vector3> screen;
    if (!Project(camera, world, screen)) return std::nullopt;
    Placed placed;
    PaintItem& item = placed.item;
    item.objectName = renderer.gameObject()->name();
    for (std::size_t i = 0; i < 4; ++i) item.corners[i] = screen[i].XY();
    item.color = renderer.color();
    ResolvePicture(item, sprite->picture, SpriteLabel(*sprite), resources);
    // Flipping swaps the texture coordinates and leaves the corners alone: flipX runs u from 1 to
    // 0.
    const float u0 = renderer.flipX() ? 1.0f : 0.0f;
    const float v0 = renderer.flipY() ? 1.0f : 0.0f;
    item.uv = UvBox(u0, v0, 1.0f - u0, 1.0f - v0);
    // Sorts by the depth of the pivot, not of the nearest corner.
    placed.distance = camera.WorldToScreenPoint(t->position()).z;
    return placed;
}

std::optional<Placed> PlaceMesh(const Camera& camera, const MeshRenderer& renderer, const Resources& resources) {
    const GameObject* object = renderer.gameObject();
    const Transform* t = renderer.transform();
    // The model itself is not drawn; its collider (the part a tap hits) or a unit box stands for it.
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    if (const auto* collider = object->GetComponent<BoxCollider>()) {
        center = collider->center();
        size = collider->size();
    }
    std::vector<Vector3> world;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose the sides of x, y and z: corner 5 is binary 101, so
        // +x, -y, +z.
        const Vector3 offset{(corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y,
                             (corner & 4 ? 0.5f : -0.5f) * size.z};
        world.push_back(t->TransformPoint(center + offset));
    }
    std::vector<Vector3> screen;
    if (!Project(camera, world, screen)) return std::nullopt;
    // Project has refused an empty list, so front() exists. The result is the upright screen
    // rectangle around all eight points, however the object is turned.
    Vector2 low = screen.front().XY();
    Vector2 high = low;
    for (const Vector3& p : screen) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    Placed placed;
    PaintItem& item = placed.item;
    item.objectName = object->name();
    item.corners = {low, Vector2{low.x, high.y}, high, Vector2{high.x, low.y}};
    const std::string label = renderer.model().empty() ? object->name() : renderer.model();
    const MaterialPtr material = renderer.materials().empty() ? nullptr : renderer.materials().front();
    Color color = Color::White();
    TexturePtr texture;
    if (material) {
        // A property the material lacks leaves the colour as it is; with both present the two are
        // multiplied.
        if (material->HasProperty("_Color")) color = material->color();
        if (material->HasProperty("_TintColor")) color = Multiply(color, material->GetColor("_TintColor"));
        texture = material->mainTexture();
    }
    item.color = color;
    // The label is the path of a placeholder texture, else the model, else the object's name.
    // ResolvePicture replaces it with the picture's path when that file is not found.
    ResolvePicture(item, texture ? texture->picture : std::string(), texture && texture->IsPlaceholder() ? texture->path : label,
                   resources);
    // Measured at the box's centre, since a collider may sit away from the object's origin.
    placed.distance = camera.WorldToScreenPoint(t->TransformPoint(center)).z;
    return placed;
}

// Cameras that serve screen-space canvases are collected so that Build doesn't draw the place
// through them as well. Without a UI runtime the set is empty.
std::set<const Camera*> UiCameras(Application& app) {
    std::set<const Camera*> cameras;
    if (UiRuntime* runtime = PerApplication<UiRuntime>::Find(app)) {
        for (const Canvas* canvas : runtime->rootCanvases()) {
            // A world-space canvas names the place's own camera, which still draws the place.
            if (canvas->renderMode() != Canvas::RenderMode::ScreenSpaceCamera) continue;
            if (const Camera* camera = canvas->worldCamera()) cameras.insert(camera);
        }
    }
    return cameras;
}

}  // namespace

std::vector<PaintItem> ScenePaintItems::Build(Application& app) {
    const int uiLayer = Layers::NameToLayer("UI");
    const std::set<const Camera*> uiCameras = UiCameras(app);
    std::vector<const Camera*> cameras;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const MeshRenderer*> meshes;
    app.ForEachGameObject([&](GameObject& object) {
        // Skips the whole object, so a camera on the UI layer draws nothing here either.
        if (object.layer() == uiLayer) return true;
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (const auto* camera = dynamic_cast<const Camera*>(component.get())) {
                if (!uiCameras.contains(camera)) cameras.push_back(camera);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (sprite->isVisible()) sprites.push_back(sprite);
            } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
                if (mesh->isVisible()) meshes.push_back(mesh);
            }
        }
        return true;
    });
    // Higher depths come later and paint over lower ones; equal depths keep the order in which
    // they were gathered.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    std::vector<PaintItem> items;
    const Resources& resources = app.resources();
    for (const Camera* camera : cameras) {
        std::vector<Placed> placed;
        for (const SpriteRenderer* sprite : sprites) {
            if (auto p = PlaceSprite(*camera, *sprite, resources)) placed.push_back(std::move(*p));
        }
        for (const MeshRenderer* mesh : meshes) {
            if (auto p = PlaceMesh(*camera, *mesh, resources)) placed.push_back(std::move(*p));
        }
        // The sort is stable and sprites were added first, so at equal distance a mesh paints over
        // a sprite.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
        for (Placed& p : placed) {
            // 1/512 is just under half of one 8-bit step, so what is dropped here would round to
            // alpha 0 anyway.
            if (p.item.color.a > 1.0f / 512.0f) items.push_back(std::move(p.item));
        }
    }
    return items;
}

}  // namespace engine
