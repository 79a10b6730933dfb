#pragma once
// A player that loops one clip on its source (the one referenced, else the
// one beside it): a new clip replaces what plays.
#include "core/audio/AudioBase.h"

class LoopAudio : public AudioBase {
public:
    void Init() override;
    void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) override;
    void Stop(const std::string& name) override;
};
