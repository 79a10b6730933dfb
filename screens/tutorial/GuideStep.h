#pragma once
// The base of every first-play step widget and the mechanics they share.
//
// Steps 2 to 6 (Guide2Step..Guide6Step, GuideSteps2To6.{h,cpp}) belong to
// the second tutorial developer, who owns and replaces the placeholder
// GuideSteps2To6.cpp; this header is the seam both sides code against.
//
// A step is started by the host through Show(spotlight, blocker). The host
// runs one step at a time: a trigger for the step that is running is
// ignored, and a different step's trigger first cancels the running one
// (Cancel), so no two steps fight over the spotlight.
//
// What the base guarantees, whatever way a step ends (its own end, a cancel,
// the destruction with the host on a restart):
// - every bus handler it registered through Listen is dropped;
// - every tap handler it added through AddTap is removed from its button
//   when that button still exists (the references are weak: a screen that
//   was destroyed under a step is simply skipped);
// - the kinds it added to GameManager::EventMask are taken out again (one
//   entry each, so another owner's entry of the same kind stays), and its
//   claim on the scene-tap block is let go;
// - GuidePanel::IsGuiding and VoiceOverManager::GlobalPause are cleared on
//   Finish and Cancel (but left to the next step when a step hands over on
//   purpose with keepGuiding).
// A step whose screen is destroyed while it waits on it (WatchPanelGone)
// is cancelled cleanly instead of reaching into freed widgets.
//
// Template fields of every step: "GuideSteps" (list of references to the
// frames' RectTransforms).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scenes/NPCType.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/Waits.h"
#include "engine/core/util/Payload.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/OnEvent.h"
#include "framework/guide/GuideCtrl.h"
#include "framework/panel/UIElement.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

class GuideStep : public UIElement {
public:
    // The step's frames, one per target, in the host's template.
    std::vector<engine::Ref<engine::RectTransform>> GuideSteps;
    // The host's spotlight and blocker, given when the step starts.
    engine::Ref<CircleGuideCtrl> _GuideCtrl;
    engine::Ref<engine::GameObject> _GuideMask;
    // Step 0: the spotlight's own button; the others: the blocker's button.
    engine::Ref<engine::Button> _CircleBtn;

    // The tutorial id this step completes (1 to 7).
    virtual int TutorialId() const = 0;

    // Starts the step from its beginning: sets the voice-over pause, keeps
    // the spotlight and blocker, shows the blocker, takes _CircleBtn and runs
    // OnStart. Returns false (and does nothing) while the step already runs.
    using UIElement::Show;
    bool Show(CircleGuideCtrl* spotlight, engine::GameObject* blocker);
    bool IsRunning() const { return running_; }

    // Stops the step where it stands: handlers, taps, routines and mask
    // entries go; frames, spotlight and blocker are hidden; IsGuiding and the
    // voice-over pause are cleared. Nothing is completed. Safe to call twice.
    void Cancel();

    // The frame, or null (with an error line) when the template lacks it.
    engine::RectTransform* Frame(int index) const;
    int FrameCount() const { return static_cast<int>(GuideSteps.size()); }

    // Step names for logs ("guide 1").
    std::string ComponentName() const override = 0;

    void Deserialize(const engine::ComponentFields& fields) override;
    // The frames are a list: a copy of the host points at its own frames.
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    // The first sub-step, run by Show at once.
    virtual void OnStart() = 0;
    // Whether _CircleBtn is the spotlight's button (step 0) instead of the blocker's.
    virtual bool UsesSpotlightButton() const { return false; }
    // Extra clean-up of a derived step on Cancel and on destruction (before
    // the base drops what it tracks).
    virtual void OnStop() {}

    // ---- Showing and hiding ----
    void ShowMask(bool shown);
    void ShowSpotlight(bool shown);
    void ShowFrame(int index, bool shown);
    void HideAllFrames();

    // ---- Placing a frame ----
    // On a UI target: its world position and its size (times factor). With
    // centreCorrection the frame then moves to the centre of the target's
    // rectangle, so it sits on its middle whatever its pivot and however it
    // or its parents are scaled (the house screen's buttons). False when the frame or target is missing.
    bool PlaceOnUI(int index, engine::RectTransform* target, float factor = 1.0f, bool centreCorrection = false);
    // On a UI target with a fixed size instead of the target's.
    bool PlaceOnUISized(int index, engine::RectTransform* target, engine::Vector2 size);
    // On a scene object: through the camera of its place (1 house, 2
    // backyard) to the screen and back through the UI camera; the size is
    // the sizeOf tip image's (a world-space image of that scene) times factor.
    bool PlaceOnScene(int index, engine::Transform* object, int sceneCameraIndex, engine::RectTransform* sizeOf,
                      float factor = 1.0f);
    // The tappable scene object of the kind (an active one first), so that
    // the hole stands where the tap is taken; fallback when there is none.
    static engine::Transform* TappableOf(NPCType kind, engine::Transform* fallback);

    // ---- Highlighting ----
    // Frame i (already placed) becomes the spotlight's target: blocker and
    // spotlight shown, frame shown, TestPlay, blocker hidden unless keepMask.
    void Highlight(int index, bool keepMask = false);
    // Place on a UI target and highlight; false (nothing highlighted) when
    // the target is missing.
    bool HighlightUI(int index, engine::RectTransform* target, float factor = 1.0f, bool centreCorrection = false,
                     bool keepMask = false);
    bool HighlightScene(int index, engine::Transform* object, int sceneCameraIndex, engine::RectTransform* sizeOf,
                        float factor = 1.0f, bool keepMask = false);

    // ---- Waiting for the player ----
    // A tap handler on a button through the framework's wiring call (never
    // attached twice); tracked so it is removed when the step stops, if the
    // button still exists. RemoveTap drops it at once.
    void AddTap(engine::Button* button, const engine::Button::ClickListener& handler);
    void RemoveTap(engine::Button* button, const engine::Button::ClickListener& handler);
    // Removes every tap handler of the button (the blocker's button).
    void RemoveAllTaps(engine::Button* button);

    // A bus handler that stays registered until it returns true (matched) or
    // the step stops. Returns the handler's key for StopListening.
    using Matcher = std::function<bool(const engine::Payload& param)>;
    int Listen(GameSystemEvents id, Matcher matcher);
    void StopListening(int key);
    // A panel event (OnPanelShow, OnPanelHide, OnPanelClose) with the panel's
    // name; then runs once. Other names keep it waiting.
    int WaitPanel(GameSystemEvents id, std::string panelName, std::function<void()> then);
    // A scene tap on the given kind: the kind joins GameManager::EventMask
    // now and leaves it on the tap; then runs once. Other kinds are ignored.
    int WaitSceneTap(NPCType kind, std::function<void()> then);
    // Adds / removes one entry of the kind in GameManager::EventMask, tracked.
    void AddEventMask(NPCType kind);
    void RemoveEventMask(NPCType kind);
    // This step's own claim on the scene-tap block (GameManager::ClickEventMask):
    // screens setting and clearing the shared flag do not lift it.
    void HoldSceneTaps(bool held);

    // Cancels the step when the named panel is destroyed while it runs.
    void WatchPanelGone(std::string panelName);

    // Opens the captions (level AlwayTop, with the fade-in) and runs then
    // once when they are gone, whether they played out or a scene fade
    // closed them early.
    void OpenVoiceOver(std::vector<int> docIds, std::function<void()> then);

    // ---- Routines ----
    // A real-time pause of a frame-stepped routine.
    static engine::WaitForSecondsRealtime Pause(double seconds) { return {seconds}; }
    // Starts a routine owned by the step (stopped with it).
    void Run(engine::Routine routine);

    // ---- Ending ----
    // Hides the frames, the spotlight and the blocker, completes the id and
    // clears IsGuiding and the voice-over pause. keepGuiding leaves both
    // flags to the next step (they are cleared by that step).
    void Finish(bool keepGuiding = false);
    // Only completes the id (the step goes on).
    void CompleteId();
    // The step stops counting as running (its lingering tap handlers stay).
    void MarkEnded();

    // Logs "[ GuidePanel:]" with the step's text.
    void ShowLog(const std::string& text) const;

    void OnDestroy() override;

private:
    struct TapEntry {
        engine::Ref<engine::Button> button;
        engine::Button::ClickListener handler;
    };
    struct Listener {
        int key = 0;
        GameSystemEvents id{};
        OnEvent handler;
    };
    void DropTracked();

    bool running_ = false;
    int nextKey_ = 0;
    std::vector<TapEntry> taps_;
    std::vector<Listener> listeners_;
    std::vector<NPCType> maskKinds_;
    bool holdingTaps_ = false;
    std::vector<engine::RoutineHandle> routines_;
};
