/*
 * Plays clips on SDL2_mixer channels and hands out voice ids that may outlive the sound they name.
 * Start fetches the file's chunk, takes a free channel and records the voice as a channel number
 * plus that channel's generation. Stop, Pause, Resume and SetVolume go through ChannelOf, which
 * drops a voice whose recorded generation is no longer the channel's. Create has to bring up SDL
 * audio and the mixer before the constructor can allocate channels.
 */
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/base/LogSink.h"

namespace engine {
namespace {

// Adding 0.5 before the truncating cast rounds to the nearest step: with MIX_MAX_VOLUME at 128,
// 0.7 gives 89.6 + 0.5 and so 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Create(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSink::Write(LogSeverity::Error, std::string("Audio: SDL audio failed: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogSink::Write(LogSeverity::Error, std::string("Audio: no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::max(1, channels)));
}

SdlMixerBackend::SdlMixerBackend(int channels) {
    const int allocated = Mix_AllocateChannels(channels);
    channelGenerations_.assign(static_cast<std::size_t>(std::max(allocated, 0)), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    // A playing channel reads from its chunk, so all channels (-1) halt before the chunks are
    // freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) LogSink::Write(LogSeverity::Error, "Audio: cannot decode " + file + ": " + Mix_GetError());
    // A file that failed once is not decoded again on every play.
    chunks_[file] = chunk;
    return chunk;
}

int SdlMixerBackend::ChannelOf(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    const Placement placement = it->second;
    // A channel of -1 turns into a huge unsigned index here, so the size check below rejects it
    // too.
    const auto index = static_cast<std::size_t>(placement.channel);
    if (index >= channelGenerations_.size() || channelGenerations_[index] != placement.generation) {
        voices_.erase(it);
        return -1;
    }
    // A sound that ended by itself leaves the generation alone, so its voice still maps here until
    // the next start on the channel.
    return placement.channel;
}

AudioVoiceId SdlMixerBackend::Start(const AudioClip& clip, bool loop, float volume) {
    if (!clip.file()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip.file()->string());
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel is busy: the sound is dropped
    const auto index = static_cast<std::size_t>(channel);
    if (index >= channelGenerations_.size()) channelGenerations_.resize(index + 1, 0);
    // A mixer channel keeps the volume of its last sound, so each start has to set it again.
    Mix_Volume(channel, MixerVolume(volume));
    const AudioVoiceId id = NextVoiceId();
    // If the channel stood at generation 4, it moves to 5 and this voice records 5; an older voice
    // holding 4 no longer matches.
    voices_[id] = Placement{channel, ++channelGenerations_[index]};
    // Forget voices whose channels have moved on, so the table stays as small as the channel count.
    std::erase_if(voices_, [this](const auto& entry) {
        const auto at = static_cast<std::size_t>(entry.second.channel);
        return at >= channelGenerations_.size() || channelGenerations_[at] != entry.second.generation;
    });
    return id;
}

void SdlMixerBackend::Stop(AudioVoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    voices_.erase(voice);
}

void SdlMixerBackend::Pause(AudioVoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::Resume(AudioVoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::SetVolume(AudioVoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace engine

