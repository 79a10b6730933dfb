/*
 * Fits a root canvas to the screen and turns the graphics below it into draw entries. UpdateCanvas
 * gives a screen-space canvas the screen size divided by its scale, then places it either in pixel
 * coordinates or in front of its camera; world-space canvases stay where their object is. The
 * setters and OnEnable force that update, while UiRuntime asks for it on each layout pass.
 * BuildDrawList then walks the objects and projects their corners to screen points through the
 * same eventCamera that UpdateCanvas uses.
 */
#include "engine/ui/canvas/Canvas.h"

#include <cmath>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/io/Screen.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Visits a parent before its children and siblings in order, so later graphics are drawn over
// earlier ones. An inactive object ends its whole branch, but a disabled graphic is skipped alone.
// Nested canvases are walked as part of their root.
void Walk(const GameObject& object, const std::function<void(Graphic&)>& visit) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled()) {
            visit(*graphic);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), visit);
}
}  // namespace

void Canvas::SetRenderMode(RenderMode value) {
    renderMode_ = value;
    UpdateCanvas(true);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateCanvas(true);
}

void Canvas::SetPlaneDistance(float value) {
    planeDistance_ = value;
    UpdateCanvas(true);
}

bool Canvas::isRootCanvas() const {
    const GameObject* object = gameObject();
    for (const GameObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
        // A disabled canvas above doesn't count, so turning off an outer canvas makes the inner
        // one a root.
        if (auto* c = up->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

// Null means that canvas coordinates are already screen pixels, except in world space, where it
// means that no camera was set.
Camera* Canvas::eventCamera() const {
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* camera = worldCamera_.Get();
    if (renderMode_ == RenderMode::ScreenSpaceCamera && camera && camera->transform()->IsChildOf(transform())) {
        return nullptr;  // a camera inside the canvas would chase it; treated as an overlay
    }
    return camera;
}

void Canvas::UpdateCanvas(bool force) {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        // This runs on each layout pass, so the flag keeps the error to one log entry per canvas.
        if (!warnedAboutTransform_) {
            warnedAboutTransform_ = true;
            LogSink::Write(LogSeverity::Error, "Canvas on " + name() + " needs a RectTransform");
        }
        return;
    }
    if (renderMode_ == RenderMode::WorldSpace) {
        scaleFactor_ = 1.0f;
        if (force) rt->ApplyLayoutDown();
        return;
    }
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    auto* scaler = GetComponent<CanvasScaler>();
    const float scale = (scaler && scaler->enabled()) ? scaler->ScaleFor(screen) : 1.0f;
    // At 1920x1080 with scale 2 the canvas measures 960x540 units, and the local scale of 2 below
    // brings it back to full screen.
    const Vector2 size = screen / scale;
    Camera* camera = eventCamera();

    // With a camera there is no early return, since the camera may have moved or changed its view
    // without the screen changing.
    if (!force && screen == lastScreen_ && scale == scaleFactor_ && !camera && rt->sizeDelta() == size) return;
    lastScreen_ = screen;
    scaleFactor_ = scale;
    // With both anchors at the same point, sizeDelta is the full size of the canvas. The setters
    // are called only on a difference, so an unchanged canvas isn't written to needlessly.
    if (!(rt->anchorMin() == Vector2{}) || !(rt->anchorMax() == Vector2{})) {
        rt->SetAnchorMin({});
        rt->SetAnchorMax({});
    }
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    const bool resized = !(rt->sizeDelta() == size);
    if (resized) rt->SetSizeDelta(size);
    if (camera) {
        const Transform* view = camera->transform();
        // World units covered by one pixel at the canvas plane. Orthographic size 5 on a screen
        // 1000 high gives 10 / 1000 = 0.01; a 60 degree view at plane distance 100 gives about
        // 115.5 / 1000 = 0.1155. The lower limit of 1 prevents division by a zero height.
        const float worldPerPixel =
            camera->orthographic()
                ? 2.0f * camera->orthographicSize() / std::max(screen.y, 1.0f)
                : 2.0f * planeDistance_ * std::tan(camera->fieldOfView() * 0.5f * kDegToRad) / std::max(screen.y, 1.0f);
        const float s = scale * worldPerPixel;
        rt->SetPosition(view->position() + view->forward() * planeDistance_);
        rt->SetRotation(view->rotation());
        rt->SetLocalScale({s, s, s});
    } else {
        rt->SetRotation(Quaternion::Identity());
        rt->SetLocalScale({scale, scale, scale});
        // The pivot is the centre, so half the screen size puts the bottom-left corner at the
        // origin.
        rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    }
    // Moving or turning the canvas leaves the sizes of its children alone, so they are laid out
    // again only on a resize or when forced.
    if (force || resized) rt->ApplyLayoutDown();
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&)>& visit) const {
    if (const GameObject* object = gameObject()) Walk(*object, visit);
}

void Canvas::BuildDrawList(DrawList& list) const {
    if (!isActiveAndEnabled()) return;
    Camera* camera = eventCamera();
    // Brings the rectangles up to date before their world corners are read below.
    if (RectTransform* rt = rectTransform()) rt->ApplyLayoutDown();
    ForEachGraphic([&](Graphic& graphic) {
        RectTransform* rt = graphic.rectTransform();
        if (!rt) return;
        const float groupAlpha = CanvasGroup::EffectiveAlpha(graphic.gameObject());
        const auto world = rt->GetWorldCorners();
        std::array<Vector2, 4> corners{};
        for (std::size_t i = 0; i < 4; ++i) corners[i] = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
        graphic.AppendDraw(list, corners, groupAlpha);
    });
}

// Registration comes first, so the runtime knows the canvas by the time its forced update runs.
void Canvas::OnEnable() {
    if (Application* app = Application::TryCurrent()) UiRuntime::For(*app).Register(this);
    UiChanges::Mark();
    UpdateCanvas(true);
}

void Canvas::OnDisable() {
    // TryCurrent rather than For, as there may be no application or UI left when a canvas is
    // disabled.
    if (UiRuntime* runtime = UiRuntime::TryCurrent()) runtime->Unregister(this);
    UiChanges::Mark();
}

void Canvas::Deserialize(const ComponentFields& fields) {
    // A missing or unknown mode matches none of the names and keeps the current one.
    const std::string mode = fields.GetString("renderMode", "");
    if (mode == "ScreenSpaceOverlay") renderMode_ = RenderMode::ScreenSpaceOverlay;
    if (mode == "ScreenSpaceCamera") renderMode_ = RenderMode::ScreenSpaceCamera;
    if (mode == "WorldSpace") renderMode_ = RenderMode::WorldSpace;
    fields.ReadRef("worldCamera", worldCamera_);
    planeDistance_ = fields.GetFloat("planeDistance", planeDistance_);
    sortingOrder_ = fields.GetInt("sortingOrder", sortingOrder_);
}

}  // namespace engine
