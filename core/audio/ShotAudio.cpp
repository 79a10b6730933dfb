#include "core/audio/ShotAudio.h"

void ShotAudio::Init() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetLoop(false);
    source->SetVolume(1.0f);
    source->SetPlayOnAwake(false);
}

void ShotAudio::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    (void)loop;
    (void)callback;
    if (clip && source) source->PlayOneShot(std::move(clip));
}
