/*
 * Turns pointer, key and text events into state that stays fixed for one frame. Each Poll clears
 * the last frame's transitions, then feeds Apply the events left over from the previous frame, one
 * script frame and the queued events, in that order. Apply either changes the touches and key
 * arrays or puts the event on a list for the next Poll, so that two transitions of one pointer or
 * key don't fall into the same frame. Hooks run last and see the finished state. The mutex guards
 * the queue alone; the rest is read and written without a lock.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/input/InputScript.h"
#include "engine/input/PerApplication.h"

namespace engine {

// The poller keeps a bare pointer to this object, so the object must live for as long as the
// application can poll.
InputSystem::InputSystem(Application& app) {
    app.SetInputPoller([this] { Poll(); });
}

// Defined here because InputScript is only forward-declared in the header, and unique_ptr needs
// the full type to destroy it.
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::For(Application& app) { return PerApplication<InputSystem>::For(app); }

InputSystem& InputSystem::Current() { return For(Application::Current()); }

void InputSystem::Queue(InputEvent event) {
    std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(event));
}

// Unplayed frames of the replaced script are dropped, but its events already waiting in deferred_
// still apply.
void InputSystem::Play(InputScript script) { script_ = std::make_unique<InputScript>(std::move(script)); }

bool InputSystem::IsScriptPlaying() const { return script_ && !script_->empty(); }

void InputSystem::AddPostPollHook(std::function<void()> hook) { postPollHooks_.push_back(std::move(hook)); }

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

// Slot 0 is skipped because Index sends out-of-range keys there. A press of pointer 0 counts as a
// key.
bool InputSystem::anyKeyDown() const {
    return std::any_of(down_.begin() + 1, down_.end(), [](bool d) { return d; }) || primaryDown_;
}

Touch* InputSystem::FindTouch(int pointerId) {
    for (auto& touch : touches_) {
        if (touch.fingerId == pointerId) return &touch;
    }
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Finished touches must go before the phases are reset below; otherwise they would turn
    // Stationary and stay in the list for good.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    beganThisFrame_.clear();
    down_.fill(false);
    up_.fill(false);
    typed_.clear();
    primaryDown_ = false;
    primaryUp_ = false;
}

void InputSystem::Apply(const InputEvent& event, std::vector<InputEvent>& deferred) {
    const bool began = std::find(beganThisFrame_.begin(), beganThisFrame_.end(), event.pointerId) != beganThisFrame_.end();
    switch (event.kind) {
        case InputEvent::Kind::PointerDown: {
            if (Touch* existing = FindTouch(event.pointerId)) {
                existing->deltaPosition = event.position - existing->position;
                existing->position = event.position;
                // A repeated down acts as a move, but a touch that began this frame keeps Began so
                // the press is still seen.
                if (existing->phase != TouchPhase::Began) existing->phase = TouchPhase::Moved;
                break;
            }
            touches_.push_back({event.pointerId, event.position, {}, event.position, TouchPhase::Began});
            beganThisFrame_.push_back(event.pointerId);
            if (event.pointerId == 0) {
                primaryDown_ = true;
                primaryHeld_ = true;
                primaryDownPosition_ = event.position;
            }
            break;
        }
        case InputEvent::Kind::PointerMove: {
            if (Touch* touch = FindTouch(event.pointerId)) {
                // The Began frame must show the press position, so later events wait. Down at (0,
                // 0), move to (0, 60) and up there in one Poll give a Began frame at (0, 0), then
                // an Ended frame with a delta of (0, 60).
                if (began || touch->phase == TouchPhase::Ended) {
                    deferred.push_back(event);
                    break;
                }
                // Several moves in one frame add up: x going 10, 14, 20 leaves a delta of 10.
                touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
                touch->position = event.position;
                touch->phase = TouchPhase::Moved;
            } else if (event.pointerId == 0) {
                primaryPosition_ = event.position;  // hovering without a press
            }
            break;
        }
        case InputEvent::Kind::PointerUp:
        case InputEvent::Kind::PointerCancel: {
            Touch* touch = FindTouch(event.pointerId);
            if (!touch) break;
            if (began || touch->phase == TouchPhase::Ended) {
                deferred.push_back(event);
                break;
            }
            const bool cancel = event.kind == InputEvent::Kind::PointerCancel;
            // A cancel keeps the last known position and ignores the one in the event.
            if (!cancel) {
                touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
                touch->position = event.position;
            }
            touch->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            if (event.pointerId == 0) {
                primaryUp_ = true;
                primaryHeld_ = false;
                primaryUpPosition_ = touch->position;
            }
            break;
        }
        case InputEvent::Kind::KeyDown: {
            const std::size_t i = Index(event.key);
            if (i == 0) break;
            // One transition per key and frame: down, up, down in one Poll spread over three
            // frames.
            if (down_[i] || up_[i]) {
                deferred.push_back(event);
                break;
            }
            // A repeated down for a held key is not a new press, so down_ stays false.
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
            break;
        }
        case InputEvent::Kind::KeyUp: {
            const std::size_t i = Index(event.key);
            if (i == 0 || !held_[i]) break;
            if (down_[i]) {
                deferred.push_back(event);
                break;
            }
            held_[i] = false;
            up_[i] = true;
            break;
        }
        case InputEvent::Kind::Text: typed_ += event.text; break;
    }
}

void InputSystem::Poll() {
    BeginFrame();
    std::vector<InputEvent> events = std::move(deferred_);
    deferred_.clear();
    if (script_ && !script_->empty()) {
        std::vector<InputEvent> scripted = script_->TakeFrame();
        events.insert(events.end(), scripted.begin(), scripted.end());
    }
    {
        std::lock_guard lock(queueMutex_);
        events.insert(events.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    std::vector<InputEvent> deferred;
    for (const auto& event : events) {
        // Once one event of a pointer waits for the next frame, the later ones wait too, keeping their order.
        const bool blocked = std::any_of(deferred.begin(), deferred.end(), [&](const InputEvent& d) {
            // This test relies on the pointer kinds being declared up to PointerCancel and the key
            // and text kinds after it.
            const bool pointer = event.kind <= InputEvent::Kind::PointerCancel;
            const bool dPointer = d.kind <= InputEvent::Kind::PointerCancel;
            if (pointer && dPointer) return d.pointerId == event.pointerId;
            return !pointer && !dPointer && d.key == event.key && event.kind != InputEvent::Kind::Text;
        });
        if (blocked) {
            deferred.push_back(event);
            continue;
        }
        Apply(event, deferred);
    }
    deferred_ = std::move(deferred);
    // Without a touch 0 the position keeps its last value, or the hover position set in Apply.
    if (const Touch* primary = FindTouch(0)) primaryPosition_ = primary->position;
    for (std::size_t i = 0; i < postPollHooks_.size(); ++i) postPollHooks_[i]();
}

}  // namespace engine
