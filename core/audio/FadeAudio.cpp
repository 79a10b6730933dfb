/*
 * Runs one piece at a time on a source it adds in Init, with every fade held in fadeTweener. Play
 * either starts at once or fades the current piece out and calls itself again when that is done.
 * The inherited end watch runs the callback, and holdsPause_ keeps that watch waiting while Pause
 * holds the piece.
 */
#include "core/audio/FadeAudio.h"

#include "core/settings/GameInnerSetting.h"
#include "engine/audio/AudioTweens.h"

void FadeAudio::Init() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    engine::AudioSource* added = object->AddComponent<engine::AudioSource>();
    source = added;
    if (!added) return;
    added->SetPlayOnAwake(false);
    added->SetLoop(false);
    added->SetVolume(1.0f);
}

void FadeAudio::KillFade() {
    // A fade left running would work against the next one on the same volume, and its completion
    // could stop the new piece.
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
        // The watch waits a frame before it looks at the source, so the Play call below has taken
        // effect by then.
        StartEndWatch();
        source->Play();
        source->SetVolume(0.0f);
        fadeTweener = engine::AudioTweens::Volume(source.Get(), 1.0f, FadeSeconds);
        return;
    }
    engine::Ref<FadeAudio> self = this;
    fadeTweener = engine::AudioTweens::Volume(source.Get(), 0.0f, FadeSeconds);
    fadeTweener->OnComplete([self, clip, loop, callback] {
        FadeAudio* player = self.Get();
        if (!player) return;
        player->fadeTweener.reset();
        // The source must be stopped first, or the Play below would see it playing and begin
        // another fade-out.
        if (engine::AudioSource* playing = player->source.Get()) playing->Stop();
        player->Play(clip, loop, callback);
    });
}

void FadeAudio::Stop(const std::string& name) {
    if (name.empty() || !source || !source->clip() || source->clip()->name() != name) return;
    KillFade();
    engine::Ref<FadeAudio> self = this;
    fadeTweener = engine::AudioTweens::Volume(source.Get(), 0.0f, FadeSeconds);
    fadeTweener->OnComplete([self] {
        FadeAudio* player = self.Get();
        if (!player) return;
        player->fadeTweener.reset();
        // Clearing the hold lets the end watch finish and leaves Continue nothing to resume.
        player->holdsPause_ = false;
        if (engine::AudioSource* playing = player->source.Get()) playing->Stop();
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
