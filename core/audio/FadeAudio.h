#pragma once
// Plays the game's background piece on a source of its own, fading in over
// two seconds; a new piece while one plays first fades the old one out. It
// follows the music switch every frame, whatever else set its mute.
// Pause and Continue hold and resume the piece where it stood; Continue
// resumes only what Pause held, never a piece that ended or was stopped.
#include <functional>
#include <string>

#include "core/audio/AudioBase.h"
#include "engine/core/tween/Tween.h"

class FadeAudio : public AudioBase {
public:
    static constexpr float FadeSeconds = 2.0f;

    // The running volume tween, if any.
    engine::TweenPtr fadeTweener;

    // Adds its own source: not looping, volume 1, silent on wake.
    void Init() override;
    void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) override;
    // Fades out and stops, when the named clip is the one set.
    void Stop(const std::string& name) override;
    using AudioBase::Pause;
    void Pause();
    void Continue();

protected:
    void Update() override;

private:
    void KillFade();
};
