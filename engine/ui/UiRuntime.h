#pragma once
// The UI of one application: its root canvases, layout controllers, the
// event system and the text measurer. Each frame, right after input is
// polled, the event system delivers pointer events; after LateUpdate the
// canvases follow the screen size and the layout controllers run.
//
// Idle costs nothing: the layout controllers run, and the draw list is
// built, only when something in the UI changed since they last ran
// (UiChanges), or when a root canvas or the camera that projects it moved.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/DrawList.h"
#include "engine/ui/text/TextMeasurer.h"

namespace engine {

class Application;
class Camera;
class Canvas;
class Component;
class EventSystem;

// A component that sizes or places rectangles (fitters, layout groups) and
// runs in the layout pass, parents before children.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyControlledLayout() = 0;
};

class UiRuntime {
public:
    explicit UiRuntime(Application& app);
    ~UiRuntime();
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    static UiRuntime& For(Application& app);
    static UiRuntime& Current();
    // Null when there is no application or it has no UI yet.
    static UiRuntime* TryCurrent();

    EventSystem& eventSystem() { return *eventSystem_; }
    const TextMeasurer& textMeasurer() const { return *measurer_; }
    void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Live, enabled root canvases, back to front (world space, camera, overlay; then sorting order).
    std::vector<Canvas*> rootCanvases() const;
    void RegisterLayoutController(Component* controller);
    void UnregisterLayoutController(Component* controller);

    // Canvases follow the screen, then the layout controllers run (when
    // anything changed since they last ran).
    void UpdateLayout();
    // Everything the UI draws this frame, back to front. Built again only when
    // something changed; the list stays valid until the next call.
    const DrawList& BuildDrawList();
    // Moves each time BuildDrawList builds a new list, never to a value
    // another runtime had (renderers may keep what they made of the last list
    // until it moves).
    std::uint64_t drawListVersion() const { return drawListVersion_; }

    void OnLateFrame();

private:
    // What the draw list read of each root canvas that no UI change reports:
    // where it stands and the camera that projects it.
    struct CanvasView {
        const Canvas* canvas = nullptr;
        Matrix4x4 placement;
        const Camera* camera = nullptr;
        Matrix4x4 cameraPlacement;
        std::array<float, 4> projection{};
        bool operator==(const CanvasView& other) const;
    };
    std::vector<CanvasView> CanvasViews(const std::vector<Canvas*>& roots) const;

    Application& app_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<TextMeasurer> measurer_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> layoutControllers_;
    // The change stamp the layout controllers last ran at; none yet.
    std::uint64_t layoutStamp_ = ~std::uint64_t{0};
    std::uint64_t drawStamp_ = ~std::uint64_t{0};
    std::vector<CanvasView> drawnViews_;
    DrawList drawList_;
    std::uint64_t drawListVersion_ = 0;
};

}  // namespace engine
