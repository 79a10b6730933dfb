/*
 * Restarts a single source with each new clip and leaves looping to the source itself, as set in
 * Init.
 */
#include "core/audio/LoopAudio.h"

void LoopAudio::Init() {
    if (!source) source = GetComponent<engine::AudioSource>();
    engine::AudioSource* own = source.Get();
    if (!own) return;
    own->SetLoop(true);
    own->SetVolume(1.0f);
    own->SetPlayOnAwake(false);
}

// No end watch is started here, so the callback is never run.
void LoopAudio::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    (void)loop;
    (void)callback;
    if (!clip || !source) return;
    source->Stop();
    source->SetClip(std::move(clip));
    source->Play();
}

void LoopAudio::Stop(const std::string& name) {
    (void)name;
    if (source && source->clip()) source->Stop();
}
