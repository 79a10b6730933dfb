#pragma once
// Audio sources heard through SDL2_mixer: every voice is a mixer channel.
// Sound files are decoded once and kept while the backend lives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    // Null, with an error line, when no audio device opens.
    static std::unique_ptr<SdlMixerBackend> Create(int channels = 32);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    AudioVoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Resume(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;

private:
    struct Placement {
        int channel = -1;
        std::uint64_t generation = 0;
    };

    explicit SdlMixerBackend(int channels);
    Mix_Chunk* ChunkFor(const std::string& file);
    // The channel still playing this voice, or -1 once the mixer gave it to another.
    int ChannelOf(AudioVoiceId voice);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<AudioVoiceId, Placement> voices_;
    // Bumped on every start on a channel, so a stale voice never touches its successor.
    std::vector<std::uint64_t> channelGenerations_;
};

}  // namespace engine
