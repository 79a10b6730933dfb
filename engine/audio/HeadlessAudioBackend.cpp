/*
 * Keeps a record of voices in place of sound. Nothing here ends by itself: a voice stays listed
 * until Stop is called, even past its clip's length.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioVoiceId HeadlessAudioBackend::Start(const AudioClip& clip, bool loop, float volume) {
    const AudioVoiceId id = NextVoiceId();
    voices_[id] = Voice{clip.name(), loop, false, volume};
    // Counts every start and never goes down, unlike voices_ and the trimmed list below.
    ++started_;
    startedClips_.push_back(clip.name());
    // One name is added per start, so dropping one is enough to hold the limit.
    if (startedClips_.size() > kStartedClipsKept) startedClips_.pop_front();
    return id;
}

// Erasing an unknown id does nothing, as the interface asks.
void HeadlessAudioBackend::Stop(AudioVoiceId voice) { voices_.erase(voice); }

void HeadlessAudioBackend::Pause(AudioVoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void HeadlessAudioBackend::Resume(AudioVoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void HeadlessAudioBackend::SetVolume(AudioVoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

// The pointer is good only until that voice is stopped.
const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
