#pragma once
// The common part of the sound players: an audio source, a mute that
// remembers the volume to come back to, and the end watch that runs the
// callback of Play once the source has stopped playing. A player holds one
// end watch at a time, and a source it paused itself does not count as
// ended. Init runs when the player's object wakes.
// Template field: "source" (a reference to an audio source).
#include <functional>
#include <memory>
#include <string>

#include "core/audio/IAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"

class AudioBase : public engine::Component, public IAudio {
public:
    static constexpr float VolumeFadeSeconds = 1.0f;

    engine::Ref<engine::AudioSource> source;
    bool isMute = false;
    float defaultVol = 1.0f;
    std::function<void()> endCallback;

    void Init() override {}
    // Records the callback and starts the end watch; plays nothing itself.
    void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) override;
    void Pause(const std::string& name) override { (void)name; }
    void Stop(const std::string& name) override { (void)name; }
    // Muting keeps the volume in defaultVol and silences; unmuting restores it.
    void Mute(bool mute) override;
    void SetVolume(float volume) override;
    // Tweens to the volume over a second, unless muted.
    void FadeVolume(float volume) override;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override { Init(); }

    void StartEndWatch();
    // Set while the player holds its source paused: the piece has not ended.
    bool holdsPause_ = false;

private:
    engine::Routine WatchEnd();

    engine::RoutineHandle endWatch_;
    engine::TweenPtr volumeTween_;
};
