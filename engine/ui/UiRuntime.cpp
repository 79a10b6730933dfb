/*
 * Keeps the canvases and layout controllers of one application and decides when layout and drawing
 * have to be redone. UpdateLayout fits the root canvases, then runs the controllers if the shared
 * UiChanges stamp has moved; it is called after input polling, late in the frame and before
 * drawing. BuildDrawList compares that stamp, and a snapshot of canvas and camera placements, with
 * those of the last build and returns the old list when both match. Canvases and controllers are
 * held as Refs, so dead ones can be skipped and dropped.
 */
#include "engine/ui/UiRuntime.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PerApplication.h"
#include "engine/io/Screen.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {
namespace {

int ModeRank(const Canvas& canvas) {
    switch (canvas.renderMode()) {
        case Canvas::RenderMode::WorldSpace: return 0;
        case Canvas::RenderMode::ScreenSpaceCamera: return 1;
        case Canvas::RenderMode::ScreenSpaceOverlay: return 2;
    }
    return 0;
}

// Number of ancestors: 0 for a root object or null, 2 for a grandchild.
int Depth(const GameObject* object) {
    int depth = 0;
    for (const GameObject* up = object ? object->parent() : nullptr; up; up = up->parent()) ++depth;
    return depth;
}

}  // namespace

UiRuntime::UiRuntime(Application& app)
    : app_(app), eventSystem_(std::make_unique<EventSystem>(*this)), measurer_(std::make_unique<FixedTextMeasurer>()) {
    // Layout runs before the events so that pointers are tested against up-to-date rectangles. The
    // hook captures this, so the runtime must live as long as the input system can call it.
    InputSystem::For(app_).AddPostPollHook([this] {
        UpdateLayout();
        eventSystem_->Process(InputSystem::For(app_));
    });
}

// Defined here because destroying the unique_ptr needs the complete EventSystem, which the header
// only declares.
UiRuntime::~UiRuntime() = default;

UiRuntime& UiRuntime::For(Application& app) { return PerApplication<UiRuntime>::For(app); }

UiRuntime& UiRuntime::Current() { return For(Application::Current()); }

UiRuntime* UiRuntime::TryCurrent() {
    Application* app = Application::TryCurrent();
    return app ? PerApplication<UiRuntime>::Find(*app) : nullptr;
}

void UiRuntime::SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    // Ignoring null keeps measurer_ set, which textMeasurer() relies on when it dereferences it.
    if (!measurer) return;
    measurer_ = std::move(measurer);
    // Another measurer can give texts other sizes, so layout and drawing must run again.
    UiChanges::Mark();
}

void UiRuntime::Register(Canvas* canvas) {
    // Removing first prevents duplicates and moves a canvas that registers again to the end, which
    // matters for ties in rootCanvases.
    Unregister(canvas);
    canvases_.emplace_back(canvas);
}

void UiRuntime::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UiRuntime::rootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases_) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    // Mode outranks sorting order: an overlay with order 0 still comes after a world-space canvas
    // with order 100. Full ties keep registration order.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (ModeRank(*a) != ModeRank(*b)) return ModeRank(*a) < ModeRank(*b);
        return a->sortingOrder() < b->sortingOrder();
    });
    return roots;
}

void UiRuntime::RegisterLayoutController(Component* controller) {
    UnregisterLayoutController(controller);
    layoutControllers_.emplace_back(controller);
}

void UiRuntime::UnregisterLayoutController(Component* controller) {
    layoutControllers_.erase(std::remove_if(layoutControllers_.begin(), layoutControllers_.end(),
                                            [controller](const Ref<Component>& c) { return !c || c.Get() == controller; }),
                             layoutControllers_.end());
}

void UiRuntime::UpdateLayout() {
    // Runs on every call, as a camera can move without changing the stamp. Going before the stamp
    // is read, its own changes count for this pass.
    for (Canvas* canvas : rootCanvases()) canvas->UpdateCanvas();
    // Taken before the controllers run: what they move themselves makes the
    // next pass run once more, until a pass changes nothing.
    const std::uint64_t stamp = UiChanges::Stamp();
    // If the stamp is 7 here and the controllers push it to 9, the next call sees 9 against 7 and
    // runs again; if that pass changes nothing, the one after it returns here.
    if (stamp == layoutStamp_) return;
    layoutStamp_ = stamp;
    // A separate list of Refs, so a controller may register, unregister or destroy others during
    // the pass without upsetting the loop.
    std::vector<std::pair<int, Ref<Component>>> ordered;
    for (const auto& ref : layoutControllers_) {
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) ordered.emplace_back(Depth(c->gameObject()), ref);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, ref] : ordered) {
        (void)depth;
        Component* c = ref.Get();
        // Checked again because an earlier controller may have disabled or destroyed this one; the
        // cast of a null pointer gives null.
        if (auto* controller = dynamic_cast<LayoutController*>(c); controller && c->isActiveAndEnabled()) {
            controller->ApplyControlledLayout();
        }
    }
}

bool UiRuntime::CanvasView::operator==(const CanvasView& other) const {
    return canvas == other.canvas && placement.m == other.placement.m && camera == other.camera &&
           cameraPlacement.m == other.cameraPlacement.m && projection == other.projection;
}

std::vector<UiRuntime::CanvasView> UiRuntime::CanvasViews(const std::vector<Canvas*>& roots) const {
    std::vector<CanvasView> views;
    views.reserve(roots.size());
    const Resolution screen = Screen::CurrentResolution();
    for (const Canvas* canvas : roots) {
        CanvasView view;
        view.canvas = canvas;
        view.placement = canvas->transform()->localToWorldMatrix();
        if (const Camera* camera = canvas->eventCamera()) {
            view.camera = camera;
            view.cameraPlacement = camera->transform()->localToWorldMatrix();
            // The sign tells the projections apart: orthographic size 60 is stored as 60 and a 60
            // degree field of view as -60, so switching mode is noticed even when the numbers
            // agree.
            view.projection = {camera->orthographic() ? camera->orthographicSize() : -camera->fieldOfView(),
                               static_cast<float>(screen.width), static_cast<float>(screen.height), camera->aspect()};
        }
        views.push_back(view);
    }
    return views;
}

const DrawList& UiRuntime::BuildDrawList() {
    // Must come before the stamp is read, so that changes made by layout belong to this build.
    UpdateLayout();
    const std::vector<Canvas*> roots = rootCanvases();
    std::vector<CanvasView> views = CanvasViews(roots);
    const std::uint64_t stamp = UiChanges::Stamp();
    if (stamp == drawStamp_ && views == drawnViews_) return drawList_;
    drawStamp_ = stamp;
    drawnViews_ = std::move(views);
    drawList_.items.clear();
    for (Canvas* canvas : roots) canvas->BuildDrawList(drawList_);
    // Counted across every runtime of the process, so a list of another application never passes for this one.
    static std::uint64_t lastVersion = 0;
    // The first build in the process gets 1, so 0 means that this runtime has built no list yet.
    drawListVersion_ = ++lastVersion;
    return drawList_;
}

void UiRuntime::OnLateFrame() { UpdateLayout(); }

}  // namespace engine
