#pragma once
// The backend of tests and of the headless client: no sound, only a record
// of the voices that would be playing.
#include <cstddef>
#include <map>
#include <string>
#include <deque>

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };

    AudioVoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Resume(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;

    // Voices started and not stopped yet, by id.
    const std::map<AudioVoiceId, Voice>& voices() const { return voices_; }
    // Null when the voice is not (or no longer) there.
    const Voice* Find(AudioVoiceId voice) const;
    std::size_t startedCount() const { return started_; }
    // The clips started last, oldest first, including those that have ended
    // since (at most kStartedClipsKept, so a long headless run stays small).
    static constexpr std::size_t kStartedClipsKept = 256;
    const std::deque<std::string>& startedClips() const { return startedClips_; }

private:
    std::map<AudioVoiceId, Voice> voices_;
    std::size_t started_ = 0;
    std::deque<std::string> startedClips_;
};

}  // namespace engine
