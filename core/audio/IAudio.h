#pragma once
// What a sound player offers, whatever way it plays.
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"

class IAudio {
public:
    virtual ~IAudio() = default;

    virtual void Init() = 0;
    // The callback runs once the clip has ended, where the player watches for it.
    virtual void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) = 0;
    virtual void Stop(const std::string& name) = 0;
    virtual void Pause(const std::string& name) = 0;
    virtual void Mute(bool mute) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void FadeVolume(float volume) = 0;
};
