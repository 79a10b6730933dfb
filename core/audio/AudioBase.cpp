#include "core/audio/AudioBase.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/data/ComponentFields.h"

void AudioBase::Deserialize(const engine::ComponentFields& fields) { fields.ReadRef("source", source); }

void AudioBase::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    (void)clip;
    (void)loop;
    endCallback = std::move(callback);
    StartEndWatch();
}

void AudioBase::Mute(bool mute) {
    isMute = mute;
    if (!source) return;
    if (mute) {
        defaultVol = source->volume();
        source->SetVolume(0.0f);
    } else {
        source->SetVolume(defaultVol);
    }
}

void AudioBase::SetVolume(float volume) {
    defaultVol = volume;
    if (source && !isMute) source->SetVolume(volume);
}

void AudioBase::FadeVolume(float volume) {
    defaultVol = volume;
    if (!source || isMute) return;
    if (volumeTween_) volumeTween_->Kill();
    volumeTween_ = engine::AudioTweens::Volume(source.Get(), volume, VolumeFadeSeconds);
}

void AudioBase::StartEndWatch() {
    // A second watch would run the callback of the new piece twice.
    if (endWatch_.IsRunning()) StopCoroutine(endWatch_);
    endWatch_ = StartCoroutine(WatchEnd());
}

engine::Routine AudioBase::WatchEnd() {
    co_await engine::NextFrame{};
    if (!source || !source->clip()) co_return;
    while (source && (source->isPlaying() || holdsPause_)) co_await engine::NextFrame{};
    // The callback may start a new piece, and with it a new watch: this one is over already.
    endWatch_ = {};
    if (std::function<void()> callback = endCallback) callback();
}
