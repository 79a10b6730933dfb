#pragma once
// A component that plays a timeline: Play from the current time, Stop (back
// to the start), a seek, and a notification when playback stops, whether
// by Stop or by reaching the end. Tracks act on the objects bound to their
// names. It steps every frame in Update, on scaled time unless its update
// mode is unscaled; while its object is inactive it holds where it is.
// A player without a timeline plays as a timeline of no length: it stops,
// and says so, in the first frame.
// Template fields: "asset" (resource path, or the timeline written in place),
// "playOnAwake", "updateMode" ("Normal" or "UnscaledTime") and
// "bindings": [{"track": "OldMan", "ref": "Actors/OldMan", "component": "Animator"}, ...].
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipSampler.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/util/Delegate.h"

namespace engine {

enum class TimelineUpdateMode { Normal, UnscaledTime };

class TimelinePlayer : public Component {
public:
    using StoppedHandler = Delegate<void(TimelinePlayer&)>;

    TimelinePlayer() = default;
    // Shares the timeline, settings and bindings; a copy starts stopped with no handlers.
    TimelinePlayer(const TimelinePlayer& other);
    ~TimelinePlayer() override;

    const TimelineAssetPtr& asset() const { return asset_; }
    // Stops what was playing first.
    void SetAsset(TimelineAssetPtr asset);
    double duration() const { return asset_ ? asset_->duration() : 0.0; }
    double time() const { return time_; }
    // Moves to the time (kept within the timeline) and shows that moment at once when playing.
    void SetTime(double seconds);
    bool isPlaying() const { return playing_; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    TimelineUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(TimelineUpdateMode mode) { updateMode_ = mode; }

    // From the current time (from the start after the end); nothing when already playing.
    void Play();
    // Back to the start, ending the sounds the timeline started; nothing when not playing.
    void Stop();

    // Handlers hear every stop, in the order they were added; removing one takes out an equal one.
    void AddStopped(StoppedHandler handler);
    void RemoveStopped(const StoppedHandler& handler);

    // A game object or a component; null unbinds the track.
    void SetBinding(std::string_view track, Object* target);
    Object* GetBinding(std::string_view track) const;

    void Deserialize(const ComponentFields& fields) override;
    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // jumped: the first look at a moment after Play or a seek rather than a step from the previous time.
    void Evaluate(double previous, double current, bool jumped);
    void EvaluateAnimation(const TimelineTrack& track, Object* binding, double previous, double current, bool jumped);
    void End();

    TimelineAssetPtr asset_;
    bool playOnAwake_ = false;
    TimelineUpdateMode updateMode_ = TimelineUpdateMode::Normal;
    std::vector<std::string> bindingTracks_;
    std::vector<Ref<Object>> bindingTargets_;

    bool playing_ = false;
    double time_ = 0.0;
    std::uint64_t runs_ = 0;  // bumped by every Play and stop, so a step knows when a callback changed course
    std::vector<StoppedHandler> stoppedHandlers_;
    std::vector<Ref<AudioSource>> sounded_;
    struct CurveBinding {
        Ref<Transform> root;
        ClipSampler sampler;
    };
    std::map<const TimelineClip*, CurveBinding> samplers_;
};

}  // namespace engine
