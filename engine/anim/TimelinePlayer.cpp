/*
 * Plays a timeline on scene objects. Play, SetTime and Update move time_ and then call Evaluate,
 * which finds each track's binding and shows or hides, animates or sounds it. A jump sets up what
 * holds at one moment, while a step from previous to current starts the clips whose start lies in
 * between. Callbacks reached on the way can stop, replay or destroy the player, so the code after
 * them checks that it is still alive and, where a new run matters, that runs_ is unchanged.
 */
#include "engine/anim/TimelinePlayer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"

namespace engine {
namespace {

GameObject* ObjectOf(Object* binding) {
    if (auto* object = dynamic_cast<GameObject*>(binding)) return object;
    if (auto* component = dynamic_cast<Component*>(binding)) return component->gameObject();
    return nullptr;
}

template <class T>
T* ComponentOf(Object* binding) {
    // The bound component itself comes first, so a binding can pick one of several AudioSources on
    // an object; otherwise the object is searched.
    if (auto* component = dynamic_cast<T*>(binding)) return component;
    GameObject* object = ObjectOf(binding);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// Only the setup is copied. Playback state, cached samplers and stopped handlers are not, so a
// copy of a playing timeline does not carry on with it.
TimelinePlayer::TimelinePlayer(const TimelinePlayer& other)
    : Component(other),
      asset_(other.asset_),
      playOnAwake_(other.playOnAwake_),
      updateMode_(other.updateMode_),
      bindingTracks_(other.bindingTracks_),
      bindingTargets_(other.bindingTargets_) {}

TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::SetAsset(TimelineAssetPtr asset) {
    // Stopping comes first, so the stopped handlers still see the old timeline.
    Stop();
    asset_ = std::move(asset);
    time_ = 0.0;
    // The keys are clip addresses inside the old asset, which may be freed and reused.
    samplers_.clear();
}

void TimelinePlayer::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, duration());
    if (playing_) Evaluate(time_, time_, true);
}

void TimelinePlayer::Play() {
    if (playing_) return;
    if (!asset_) {
        LogSink::Write(LogSeverity::Error, "TimelinePlayer on " + name() + " has no timeline; it stops at once");
    }
    // Starts at a time set beforehand, but from 0 when that is the end: with a length of 12, 5
    // stays 5 and 12 becomes 0.
    if (time_ >= duration()) time_ = 0.0;
    playing_ = true;
    // Counted at every start and end, so a callback that stops and replays is noticed even though
    // playing_ is true again: run 1 has become run 3.
    ++runs_;
    Evaluate(time_, time_, true);
}

void TimelinePlayer::Stop() {
    if (playing_) End();
}

// Resets the state before telling the handlers, so one of them can call Play and start afresh.
// Bound objects keep the pose and visibility they last got; nothing is rewound on them.
void TimelinePlayer::End() {
    playing_ = false;
    time_ = 0.0;
    ++runs_;
    std::vector<Ref<AudioSource>> sounded;
    sounded.swap(sounded_);
    const std::shared_ptr<ObjectControl> alive = Control();
    for (Ref<AudioSource>& source : sounded) {
        if (source) source->Stop();
    }
    // Handlers may add or remove handlers, replay, or destroy this object: they run from a copy.
    const std::vector<StoppedHandler> handlers = stoppedHandlers_;
    for (const StoppedHandler& handler : handlers) {
        if (!alive->alive) return;
        handler(*this);
    }
}

// Empty handlers are dropped. The same handler added twice is called twice, and RemoveStopped
// takes away one at a time.
void TimelinePlayer::AddStopped(StoppedHandler handler) {
    if (handler) stoppedHandlers_.push_back(std::move(handler));
}

void TimelinePlayer::RemoveStopped(const StoppedHandler& handler) {
    auto it = std::find_if(stoppedHandlers_.begin(), stoppedHandlers_.end(),
                           [&handler](const StoppedHandler& known) { return known.Equals(handler); });
    if (it != stoppedHandlers_.end()) stoppedHandlers_.erase(it);
}

void TimelinePlayer::SetBinding(std::string_view track, Object* target) {
    // Samplers are bound to the old target's transform; they are rebuilt at the next evaluation
    // that needs them.
    samplers_.clear();
    for (std::size_t i = 0; i < bindingTracks_.size(); ++i) {
        if (bindingTracks_[i] == track) {
            bindingTargets_[i] = target;
            return;
        }
    }
    bindingTracks_.emplace_back(track);
    bindingTargets_.emplace_back(target);
}

Object* TimelinePlayer::GetBinding(std::string_view track) const {
    for (std::size_t i = 0; i < bindingTracks_.size(); ++i) {
        if (bindingTracks_[i] == track) return bindingTargets_[i].Get();
    }
    return nullptr;
}

void TimelinePlayer::Deserialize(const ComponentFields& fields) {
    if (const nlohmann::json* asset = fields.Raw("asset")) {
        if (asset->is_string()) {
            asset_ = TimelineAsset::Load(asset->get<std::string>());
            if (!asset_) {
                LogSink::Write(LogSeverity::Error, "TimelinePlayer on " + name() + " in " + fields.sourceName() +
                                                       ": timeline '" + asset->get<std::string>() +
                                                       "' could not be loaded");
            }
        } else {
            asset_ = TimelineAsset::FromJson(*asset, fields.sourceName() + " (" + name() + ")");
        }
    }
    playOnAwake_ = fields.GetBool("playOnAwake", playOnAwake_);
    const std::string mode =
        fields.GetString("updateMode", updateMode_ == TimelineUpdateMode::Normal ? "Normal" : "UnscaledTime");
    if (mode == "UnscaledTime") updateMode_ = TimelineUpdateMode::UnscaledTime;
    else if (mode == "Normal") updateMode_ = TimelineUpdateMode::Normal;
    else LogSink::Write(LogSeverity::Warning, "TimelinePlayer on " + name() + ": unknown update mode '" + mode + "'");

    if (const nlohmann::json* bindings = fields.Raw("bindings"); bindings && bindings->is_array()) {
        bindingTracks_.clear();
        for (const nlohmann::json& entry : *bindings) {
            auto track = entry.is_object() ? entry.find("track") : entry.end();
            if (!entry.is_object() || track == entry.end() || !track->is_string()) {
                LogSink::Write(LogSeverity::Warning, "TimelinePlayer on " + name() + " in " + fields.sourceName() +
                                                         ": a binding names no track");
                // An empty name holds the place, as names and targets are matched by index:
                // without it, a bad first entry would give the second track the first target.
                bindingTracks_.emplace_back();
                continue;
            }
            bindingTracks_.push_back(track->get<std::string>());
        }
        fields.ReadRefList("bindings", bindingTargets_);
    }
}

void TimelinePlayer::VisitReferences(ReferenceVisitor& visitor) {
    visitor(bindingTargets_);
    visitor(sounded_);
}

void TimelinePlayer::Awake() {
    if (playOnAwake_) Play();
}

void TimelinePlayer::Update() {
    if (!playing_) return;
    const double delta =
        updateMode_ == TimelineUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const double previous = time_;
    const double next = time_ + delta;
    const std::uint64_t run = runs_;
    const std::shared_ptr<ObjectControl> alive = Control();
    if (next >= duration()) {
        // The last step is cut to the end and still evaluated, so with a length of 12 a clip
        // starting at 11.95 is not lost when a frame goes from 11.9 to 12.1. End follows only if
        // no callback has ended or restarted the run.
        time_ = duration();
        Evaluate(previous, time_, false);
        if (alive->alive && runs_ == run) End();
        return;
    }
    time_ = next;
    Evaluate(previous, next, false);
}

void TimelinePlayer::Evaluate(double previous, double current, bool jumped) {
    if (!asset_) return;
    const TimelineAssetPtr asset = asset_;  // a callback may swap the timeline
    const std::shared_ptr<ObjectControl> alive = Control();
    const std::uint64_t run = runs_;
    for (const TimelineTrack& track : asset->tracks()) {
        Object* binding = GetBinding(track.name);
        if (!binding) continue;
        switch (track.type) {
            case TimelineTrackType::Activation: {
                GameObject* object = ObjectOf(binding);
                if (!object) break;
                // The end is exclusive: a clip from 1 to 5 shows the object at 1 and hides it at
                // 5.
                const bool inside = std::any_of(
                    track.clips.begin(), track.clips.end(),
                    [current](const TimelineClip& clip) { return clip.start <= current && current < clip.end(); });
                if (object->activeSelf() != inside) object->SetActive(inside);
                break;
            }
            case TimelineTrackType::Animation:
                EvaluateAnimation(track, binding, previous, current, jumped);
                break;
            case TimelineTrackType::Audio: {
                auto* source = ComponentOf<AudioSource>(binding);
                if (!source) break;
                // A step leaves out its previous time and takes in its current one, so a start is
                // not met twice: a clip at 3 fires from 2.9 to 3.0, not from 3.0 to 3.1.
                for (const TimelineClip& clip : track.clips) {
                    // A sound already under way at a jump is not started in the middle.
                    const bool starts =
                        jumped ? clip.start == current : (previous < clip.start && clip.start <= current);
                    if (!starts || !clip.audio) continue;
                    source->PlayOneShot(clip.audio, clip.volume);
                    if (std::find(sounded_.begin(), sounded_.end(), source) == sounded_.end()) {
                        sounded_.emplace_back(source);
                    }
                }
                break;
            }
        }
        // alive has to be tested first, since the other two read members of this object.
        if (!alive->alive || runs_ != run || asset_ != asset) return;
    }
}

void TimelinePlayer::EvaluateAnimation(const TimelineTrack& track, Object* binding, double previous, double current,
                                       bool jumped) {
    const std::shared_ptr<ObjectControl> alive = Control();
    for (const TimelineClip& clip : track.clips) {
        if (!clip.state.empty()) {
            // After a jump a state clip that is under way starts over; otherwise at its start.
            const bool starts = jumped ? (clip.start <= current && current < clip.end())
                                       : (previous < clip.start && clip.start <= current);
            auto* animator = ComponentOf<Animator>(binding);
            if (starts && animator) {
                animator->Play(clip.state);
                if (!alive->alive) return;
            }
        }
        // A step that passes the end samples once more, so the last pose is reached: for a clip
        // from 3 to 4, going from 3.9 to 4.1 samples at 1, and the next step is skipped. A jump
        // past the end samples nothing.
        if (clip.animation && current >= clip.start && (jumped ? current <= clip.end() : previous <= clip.end())) {
            GameObject* object = ObjectOf(binding);
            if (!object) continue;
            auto it = samplers_.find(&clip);
            if (it == samplers_.end() || it->second.root.Get() != object->transform()) {
                samplers_.erase(&clip);
                it = samplers_
                         .emplace(&clip,
                                  CurveBinding{object->transform(), ClipSampler(clip.animation, object->transform())})
                         .first;
            }
            it->second.sampler.Sample(static_cast<float>(std::min(current, clip.end()) - clip.start));
        }
    }
}

}  // namespace engine
