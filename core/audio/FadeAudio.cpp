#include "core/audio/FadeAudio.h"

#include "core/settings/GameInnerSetting.h"
#include "engine/audio/AudioTweens.h"

void FadeAudio::Init() {
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    source->SetVolume(1.0f);
}

void FadeAudio::KillFade() {
    if (fadeTweener) fadeTweener->Kill();
    fadeTweener.reset();
}

void FadeAudio::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    if (!clip) return;
    KillFade();
    if (!source) return;
    if (!source->isPlaying()) {
        // A piece held by Pause would resume instead of starting over.
        source->Stop();
        holdsPause_ = false;
        source->SetClip(clip);
        source->SetLoop(loop);
        endCallback = std::move(callback);
        StartEndWatch();
        source->Play();
        source->SetVolume(0.0f);
        fadeTweener = engine::AudioTweens::Volume(source.Get(), 1.0f, FadeSeconds);
        return;
    }
    engine::Ref<FadeAudio> self = this;
    fadeTweener = engine::AudioTweens::Volume(source.Get(), 0.0f, FadeSeconds);
    fadeTweener->OnComplete([self, clip, loop, callback] {
        if (!self) return;
        self->fadeTweener.reset();
        if (self->source) self->source->Stop();
        self->Play(clip, loop, callback);
    });
}

void FadeAudio::Stop(const std::string& name) {
    if (name.empty() || !source || !source->clip() || source->clip()->name() != name) return;
    KillFade();
    engine::Ref<FadeAudio> self = this;
    fadeTweener = engine::AudioTweens::Volume(source.Get(), 0.0f, FadeSeconds);
    fadeTweener->OnComplete([self] {
        if (!self) return;
        self->fadeTweener.reset();
        self->holdsPause_ = false;
        if (self->source) self->source->Stop();
    });
}

void FadeAudio::Pause() {
    if (!source || !source->clip() || !source->isPlaying()) return;
    source->Pause();
    holdsPause_ = true;
}

void FadeAudio::Continue() {
    if (!source || !source->clip() || source->isPlaying() || !holdsPause_) return;
    holdsPause_ = false;
    source->Play();
}

void FadeAudio::Update() {
    if (source) source->SetMute(!GameInnerSetting::Instance().BGMSwitch);
}
