#pragma once
// The UI of one application: its root canvases, layout controllers, the
// event system and the text measurer. Each frame, right after input is
// polled, the event system delivers pointer events; after LateUpdate the
// canvases follow the screen size and the layout controllers run.
#include <memory>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/DrawList.h"
#include "engine/ui/text/TextMeasurer.h"

namespace engine {

class Application;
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

    // Canvases follow the screen, then the layout controllers run.
    void UpdateLayout();
    // Everything the UI draws this frame, back to front.
    DrawList BuildDrawList();

    void OnLateFrame();

private:
    Application& app_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<TextMeasurer> measurer_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> layoutControllers_;
};

}  // namespace engine
