#pragma once
// Where audio sources send their sound. Sources keep the time themselves (on
// the application's real-time clock), so a backend only starts, pauses and
// stops voices: the headless one (the default) plays nothing and remembers
// what it was told, the SDL2 mixer one makes it heard. Install the backend
// at start-up, before any source plays.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// 0 is no voice. Ids are unique for the process, across backends, so a
// backend ignores the ids it never gave out.
using AudioVoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at once at the given volume (0..1); 0 when it cannot play.
    virtual AudioVoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
    // Every call below ignores ids it does not know, and voices that have already ended.
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    virtual void Resume(AudioVoiceId voice) = 0;
    virtual void SetVolume(AudioVoiceId voice, float volume) = 0;

    static AudioBackend& Current();
    // Replaces the backend and hands back the previous one.
    static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);

protected:
    static AudioVoiceId NextVoiceId();
};

}  // namespace engine
