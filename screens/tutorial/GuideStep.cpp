/*
 * Runs the shared life of a tutorial step: it starts the step, points the spotlight at targets,
 * waits for taps, panels and scene events, and clears up when the step ends. Show stores the
 * spotlight and blocker and calls OnStart; from there a derived step chains its sub-steps through
 * callbacks given to the wait functions. Each wait leaves a record in the step's own lists, and
 * DropTracked uses these to undo it. Finish completes the tutorial id and marks the step ended,
 * while Cancel and OnDestroy run OnStop and then DropTracked. The scene-tap mask, IsGuiding and
 * GlobalPause are shared with other code, so the step takes back only its own mask entries.
 */
#include "screens/tutorial/GuideStep.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/game/GameManager.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/util/Payload.h"
#include "engine/scene3d/camera/Camera.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/util/UGUIHelper.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/tutorial/GuidePanel.h"

namespace {

// Compares with the object's own switch, not its state in the hierarchy, so an object switched on
// under a hidden parent is left alone. Null is accepted, which lets callers pass a reference that
// has gone.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

bool GuideStep::Show(CircleGuideCtrl* spotlight, engine::GameObject* blocker) {
    if (running_) return false;
    // Set before OnStart so that a trigger arriving during the first sub-step is refused. OnStart
    // may itself end the step; Show still returns true then.
    running_ = true;
    VoiceOverManager::GlobalPause = true;
    _GuideCtrl = spotlight;
    _GuideMask = blocker;
    ShowMask(true);
    if (UsesSpotlightButton()) {
        // Without a spotlight or blocker this stays null, and AddTap and RemoveTap ignore a null
        // button.
        _CircleBtn = spotlight ? spotlight->GetComponent<engine::Button>() : nullptr;
    } else {
        _CircleBtn = blocker ? blocker->GetComponent<engine::Button>() : nullptr;
    }
    ShowLog(ComponentName() + " starts");
    OnStart();
    return true;
}

void GuideStep::Cancel() {
    // An ended step keeps only what it leaves on purpose (step 0's handler).
    if (!running_) return;
    // OnStop comes first, while taps, listeners and mask entries still stand and running_ is still
    // true. An override must therefore not call Cancel, which would enter OnStop again.
    OnStop();
    DropTracked();
    HideAllFrames();
    ShowSpotlight(false);
    ShowMask(false);
    GuidePanel::IsGuiding = false;
    VoiceOverManager::GlobalPause = false;
    running_ = false;
}

engine::RectTransform* GuideStep::Frame(int index) const {
    // The range is tested before the cast, so -1 never becomes a huge index. An empty reference
    // inside the list counts as missing too.
    if (index < 0 || index >= FrameCount() || !GuideSteps[static_cast<std::size_t>(index)].Get()) {
        Log::E(ComponentName() + " has no frame " + std::to_string(index));
        return nullptr;
    }
    return GuideSteps[static_cast<std::size_t>(index)].Get();
}

void GuideStep::Deserialize(const engine::ComponentFields& fields) {
    UIElement::Deserialize(fields);
    fields.ReadRefList("GuideSteps", GuideSteps);
}

void GuideStep::VisitReferences(engine::ReferenceVisitor& visitor) {
    UIElement::VisitReferences(visitor);
    visitor(GuideSteps);
}

void GuideStep::ShowMask(bool shown) { SetShown(_GuideMask.Get(), shown); }

void GuideStep::ShowSpotlight(bool shown) {
    if (CircleGuideCtrl* spotlight = _GuideCtrl.Get()) SetShown(spotlight->gameObject(), shown);
}

// Unlike Frame, this skips a bad index or an empty reference without an error line, so
// HideAllFrames can run over an incomplete list.
void GuideStep::ShowFrame(int index, bool shown) {
    if (index < 0 || index >= FrameCount()) return;
    if (engine::RectTransform* frame = GuideSteps[static_cast<std::size_t>(index)].Get()) {
        SetShown(frame->gameObject(), shown);
    }
}

void GuideStep::HideAllFrames() {
    for (int i = 0; i < FrameCount(); ++i) ShowFrame(i, false);
}

bool GuideStep::PlaceOnUI(int index, engine::RectTransform* target, float factor, bool centreCorrection) {
    engine::RectTransform* frame = Frame(index);
    if (!frame || !target) return false;
    target->ResolveChain();
    frame->SetPosition(target->position());
    // The drawn size: a target stretched by its anchors has a size delta that
    // is not its size (often zero), which would leave a hole no one can tap.
    frame->SetSizeDelta(target->rect().size() * factor);
    if (centreCorrection) {
        // The middle of the target's rectangle in the world, so that the
        // target's own scale and its parents' carry the offset from its pivot.
        const engine::Vector2 centre = target->rect().center();
        // For example, an unrotated 200 by 80 target with its pivot in the lower left corner has
        // its local centre at (100, 40). At world position (10, 20) and world scale 2 the frame
        // goes to (210, 100). The depth stays the target's own.
        const engine::Vector3 middle = target->TransformPoint({centre.x, centre.y, 0.0f});
        frame->SetPosition({middle.x, middle.y, target->position().z});
    }
    return true;
}

bool GuideStep::PlaceOnUISized(int index, engine::RectTransform* target, engine::Vector2 size) {
    engine::RectTransform* frame = Frame(index);
    if (!frame || !target) return false;
    target->ResolveChain();
    frame->SetPosition(target->position());
    frame->SetSizeDelta(size);
    return true;
}

// Goes from world to screen with the scene camera, then from screen to world with the UI camera,
// and keeps the frame's own depth. A missing scene camera fails before the frame is changed.
bool GuideStep::PlaceOnScene(int index, engine::Transform* object, int sceneCameraIndex, engine::RectTransform* sizeOf,
                             float factor) {
    engine::RectTransform* frame = Frame(index);
    if (!frame || !object) return false;
    ScenesManager* scenes = ScenesManager::Existing();
    engine::Camera* sceneCamera = scenes ? scenes->GetSceneCamera(sceneCameraIndex) : nullptr;
    KUIManager* ui = KUIManager::Existing();
    engine::Camera* uiCamera = ui ? ui->UICamera() : nullptr;
    if (!sceneCamera) {
        Log::E(ComponentName() + " finds no camera for place " + std::to_string(sceneCameraIndex));
        return false;
    }
    const engine::Vector3 screen = sceneCamera->WorldToScreenPoint(object->position());
    const float depth = frame->position().z;
    engine::Vector3 world = screen;
    if (uiCamera) {
        // The third value is the distance from the UI camera, not a world depth: a frame at z 0
        // with the camera at z -100 gives 100. Without a UI camera the screen coordinates serve as
        // the position directly.
        const engine::Vector3 onUi =
            uiCamera->ScreenToWorldPoint({screen.x, screen.y, depth - uiCamera->transform()->position().z});
        world = onUi;
    }
    frame->SetPosition({world.x, world.y, depth});
    // Without sizeOf the factor applies to the frame's current size.
    const engine::Vector2 size = sizeOf ? sizeOf->sizeDelta() : frame->sizeDelta();
    frame->SetSizeDelta(size * factor);
    return true;
}

engine::Transform* GuideStep::TappableOf(NPCType kind, engine::Transform* fallback) {
    engine::Transform* object = fallback;
    for (CanClickItem* item : engine::FindObjectsOfType<CanClickItem>(true)) {
        if (item->buttonType != kind) continue;
        // An inactive match is kept only until a later one replaces it; an active one ends the
        // search. Of inactive A, active B and inactive C the result is B, and without B it is C.
        object = item->transform();
        if (item->gameObject()->activeInHierarchy()) break;
    }
    return object;
}

void GuideStep::Highlight(int index, bool keepMask) {
    engine::RectTransform* frame = Frame(index);
    ShowMask(true);
    ShowSpotlight(true);
    // HighlightUI and HighlightScene have already found the frame when they get here, so this
    // matters to direct callers only. The blocker and spotlight stay shown in that case.
    if (!frame) return;
    ShowFrame(index, true);
    if (CircleGuideCtrl* spotlight = _GuideCtrl.Get()) {
        spotlight->Target = frame;
        spotlight->TestPlay();
    }
    if (!keepMask) ShowMask(false);
}

bool GuideStep::HighlightUI(int index, engine::RectTransform* target, float factor, bool centreCorrection,
                            bool keepMask) {
    if (!PlaceOnUI(index, target, factor, centreCorrection)) return false;
    Highlight(index, keepMask);
    return true;
}

bool GuideStep::HighlightScene(int index, engine::Transform* object, int sceneCameraIndex,
                               engine::RectTransform* sizeOf, float factor, bool keepMask) {
    if (!PlaceOnScene(index, object, sceneCameraIndex, sizeOf, factor)) return false;
    Highlight(index, keepMask);
    return true;
}

void GuideStep::AddTap(engine::Button* button, const engine::Button::ClickListener& handler) {
    if (!button) return;
    UGUIHelper::AddOnClickEvent(button, handler);
    // The same button and handler pair is recorded once. Removal compares handlers for equality,
    // so RemoveTap needs the handler that was given here.
    const bool known = std::any_of(taps_.begin(), taps_.end(), [&](const TapEntry& entry) {
        return entry.button.Get() == button && entry.handler == handler;
    });
    if (!known) taps_.push_back({engine::Ref<engine::Button>(button), handler});
}

void GuideStep::RemoveTap(engine::Button* button, const engine::Button::ClickListener& handler) {
    if (button) UGUIHelper::RemoveListener(button, handler);
    // Entries whose button no longer exists are swept out in passing.
    std::erase_if(taps_, [&](const TapEntry& entry) {
        return !entry.button.Get() || (entry.button.Get() == button && entry.handler == handler);
    });
}

void GuideStep::RemoveAllTaps(engine::Button* button) {
    if (!button) return;
    UGUIHelper::RemoveAllListener(button);
    std::erase_if(taps_, [&](const TapEntry& entry) { return !entry.button.Get() || entry.button.Get() == button; });
}

int GuideStep::Listen(GameSystemEvents id, Matcher matcher) {
    // Keys start at 1 and are not reused, so a stale key cannot drop a newer listener.
    const int key = ++nextKey_;
    OnEvent handler = [this, key, matcher = std::move(matcher)](int, const engine::Payload& param) {
        // The matcher may stop this step; keep what it needs alive on the stack.
        const Matcher keep = matcher;
        // If the matcher has already cancelled the step, the key is no longer found and
        // StopListening does nothing.
        if (keep && keep(param)) StopListening(key);
    };
    listeners_.push_back({key, id, handler});
    RegisterEvent(id, handler);
    return key;
}

void GuideStep::StopListening(int key) {
    auto found = std::find_if(listeners_.begin(), listeners_.end(), [key](const Listener& l) { return l.key == key; });
    if (found == listeners_.end()) return;
    // Copied because the id and handler are still needed to unregister after the entry is erased.
    const Listener listener = *found;
    listeners_.erase(found);
    UnRegisterEvent(listener.id, listener.handler);
}

int GuideStep::WaitPanel(GameSystemEvents id, std::string panelName, std::function<void()> then) {
    return Listen(id, [panelName = std::move(panelName), then = std::move(then)](const engine::Payload& param) {
        const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
        // A payload without a string in its first slot is treated like another panel's name: the
        // wait goes on.
        if (!name || *name != panelName) return false;
        if (then) then();
        return true;
    });
}

// StopListening with the returned key drops only the handler. The mask entry stays until
// RemoveEventMask or the end of the step.
int GuideStep::WaitSceneTap(NPCType kind, std::function<void()> then) {
    AddEventMask(kind);
    return Listen(GameSystemEvents::SceneButtonClick, [this, kind, then = std::move(then)](const engine::Payload& param) {
        const std::optional<NPCType> tapped = engine::PayloadGet<NPCType>(param, 0);
        if (!tapped || *tapped != kind) return false;
        RemoveEventMask(kind);
        if (then) then();
        return true;
    });
}

void GuideStep::AddEventMask(NPCType kind) {
    GameManager::EventMask.push_back(kind);
    maskKinds_.push_back(kind);
}

void GuideStep::RemoveEventMask(NPCType kind) {
    // The step's own list is checked first, so a kind it never added is not taken from the shared
    // mask. Entries count singly: two adds and one removal leave one entry in both lists.
    auto own = std::find(maskKinds_.begin(), maskKinds_.end(), kind);
    if (own == maskKinds_.end()) return;
    maskKinds_.erase(own);
    auto& mask = GameManager::EventMask;
    if (auto found = std::find(mask.begin(), mask.end(), kind); found != mask.end()) mask.erase(found);
}

void GuideStep::HoldSceneTaps(bool held) {
    // Remembered so that the end of the step releases the block only if this step still claims it.
    holdingTaps_ = held;
    GameManager::HoldClickEventMask(this, held);
}

void GuideStep::WatchPanelGone(std::string panelName) {
    Listen(GameSystemEvents::OnPanelClose, [this, panelName = std::move(panelName)](const engine::Payload& param) {
        const std::optional<std::string> name = engine::PayloadGet<std::string>(param, 0);
        if (!name || *name != panelName) return false;
        ShowLog(ComponentName() + " stops: " + panelName + " is gone");
        Cancel();
        return false;  // Cancel has dropped it already
    });
}

void GuideStep::OpenVoiceOver(std::vector<int> docIds, std::function<void()> then) {
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto runOnce = [once] {
        // Emptied before it runs, so the second of the two signals finds nothing to do, even when
        // it arrives while the action is still running.
        std::function<void()> action = std::exchange(*once, nullptr);
        if (action) action();
    };
    const engine::Ref<GuideStep> self(this);
    auto data = std::make_shared<VoiceOverPanelData>();
    data->contents = DocModel::Instance().GetDocByIds(docIds);
    // The panel's data can outlive the step, so the callback holds a weak reference and does
    // nothing once the step is destroyed.
    data->callback = [self, runOnce] {
        if (self.Get()) runOnce();
    };
    // A scene fade closes the captions without their callback; their close
    // announcement comes either way.
    WaitPanel(GameSystemEvents::OnPanelClose, std::string(VoiceOverPanel::NAME), runOnce);
    // When the captions cannot open, the action runs at once so that the step does not wait for a
    // close that never comes. The panel wait stays registered, but finds the action already used.
    if (!VoiceOverPanel::Open(std::move(data))) runOnce();
}

void GuideStep::Run(engine::Routine routine) {
    // Finished handles are dropped on each start, so the list does not grow over a long step.
    std::erase_if(routines_, [](const engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    routines_.push_back(StartCoroutine(std::move(routine)));
}

// The id is completed while the step still counts as running. OnStop is not called here, unlike in
// Cancel.
void GuideStep::Finish(bool keepGuiding) {
    HideAllFrames();
    ShowSpotlight(false);
    ShowMask(false);
    CompleteId();
    if (!keepGuiding) {
        GuidePanel::IsGuiding = false;
        VoiceOverManager::GlobalPause = false;
    }
    MarkEnded();
}

void GuideStep::CompleteId() {
    if (GameManager* game = GameManager::Instance()) game->CompleteTutorial(TutorialId());
}

// Bus handlers, taps and routines are left as they stand; only the claims on scene taps are
// released.
void GuideStep::MarkEnded() {
    running_ = false;
    // What a finished step still holds on the scene taps goes with it.
    for (NPCType kind : std::vector<NPCType>(maskKinds_)) RemoveEventMask(kind);
    if (holdingTaps_) HoldSceneTaps(false);
}

void GuideStep::ShowLog(const std::string& text) const { GuidePanel::ShowLog(text); }

void GuideStep::DropTracked() {
    // Routines stop first, so none can add a new wait while the lists are being emptied.
    for (const engine::RoutineHandle& handle : routines_) StopCoroutine(handle);
    routines_.clear();
    for (const Listener& listener : std::vector<Listener>(listeners_)) UnRegisterEvent(listener.id, listener.handler);
    listeners_.clear();
    for (const TapEntry& entry : taps_) {
        if (engine::Button* button = entry.button.Get()) UGUIHelper::RemoveListener(button, entry.handler);
    }
    taps_.clear();
    // Loops over a copy because RemoveEventMask erases from maskKinds_. A kind added twice appears
    // twice in the copy, so both entries go.
    for (NPCType kind : std::vector<NPCType>(maskKinds_)) RemoveEventMask(kind);
    if (holdingTaps_) HoldSceneTaps(false);
}

// Does not go through Cancel, which returns early for an ended step: handlers left by such a step
// must be dropped here too, since the listeners capture a raw pointer to it. The two shared flags
// are not touched.
void GuideStep::OnDestroy() {
    OnStop();
    DropTracked();
    running_ = false;
    UIElement::OnDestroy();
}
