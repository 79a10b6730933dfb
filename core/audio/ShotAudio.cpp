/*
 * Plays each clip as a one-shot on a non-looping source; the loop flag is ignored and the callback
 * is never run.
 */
#include "core/audio/ShotAudio.h"

void ShotAudio::Init() {
    if (!source) source = GetComponent<engine::AudioSource>();
    engine::AudioSource* own = source.Get();
    if (!own) return;
    own->SetLoop(false);
    own->SetVolume(1.0f);
    own->SetPlayOnAwake(false);
}

void ShotAudio::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    (void)loop;
    (void)callback;
    if (clip && source) source->PlayOneShot(std::move(clip));
}
