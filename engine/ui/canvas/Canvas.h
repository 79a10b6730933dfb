#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its
// rectangle is the screen size divided by its scaler's scale (750 units wide
// for the game), laid out again down the tree whenever the screen size
// changes. In ScreenSpaceCamera mode it stands planeDistance in front of its
// UI camera, filling the camera's view; without a camera it behaves as an
// overlay, whose world space is screen pixels. A WorldSpace canvas stands
// where its transform puts it (tips over scene objects) and is projected by
// its camera.
// Drawing and hits go in sibling order down the tree: later siblings and
// children over earlier ones. Canvases under another canvas are part of it.
//
// Template fields: "renderMode" ("ScreenSpaceOverlay" | "ScreenSpaceCamera" |
// "WorldSpace"), "worldCamera" (a reference), "planeDistance", "sortingOrder".
#include <functional>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/graphics/DrawList.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class Graphic;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode value);
    Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float value);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value) { UiChanges::Assign(sortingOrder_, value); }
    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const { return scaleFactor_; }

    // No enabled canvas above it.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The camera that projects this canvas; null when world space is screen space.
    Camera* eventCamera() const;

    // Takes the screen size, the scaler and the camera into account; lays
    // the tree out when any of them changed (or when forced).
    void UpdateCanvas(bool force = false);
    // Appends everything this canvas draws, back to front.
    void BuildDrawList(DrawList& list) const;
    // Graphics of the tree in drawing order; inactive subtrees are skipped.
    void ForEachGraphic(const std::function<void(Graphic&)>& visit) const;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Camera> worldCamera_;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    Vector2 lastScreen_{-1.0f, -1.0f};
    bool warnedAboutTransform_ = false;
};

}  // namespace engine
