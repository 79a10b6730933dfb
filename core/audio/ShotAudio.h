#pragma once
// A player of one-shot sounds over whatever its source plays (the source
// referenced, else the one beside it).
#include "core/audio/AudioBase.h"

class ShotAudio : public AudioBase {
public:
    void Init() override;
    void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) override;
};
