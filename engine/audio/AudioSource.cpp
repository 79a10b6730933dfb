/*
 * Times every voice on the real-time clock and tells the backend what to do with it. Play and
 * PlayOneShot create voices through StartVoice, one in main_ and the rest in shots_; Update drops
 * those that have run out, and Stop, disabling and destruction drop them all. Since positions are
 * worked out from the clock on demand, isPlaying and time are right even between two updates.
 * Voices should leave main_ or shots_ only after EndVoice, or the backend would play on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LogSink.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"

namespace engine {

// Having no length wins over looping, so a looping clip of length 0 ends at once. This also keeps
// time() from dividing by zero.
bool AudioSource::Voice::Ended(double now) const {
    const double length = clip ? clip->length() : 0.0;
    if (length <= 0.0) return true;
    return !loop && Position(now) >= length;
}

// Voices are left out because two sources holding the same output id would stop each other's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() { StopAll(); }

double AudioSource::Now() { return Time::RealtimeSinceStartup(); }

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    LogSink::Write(LogSeverity::Warning, "Can not play a disabled audio source on " + name());
    return false;
}

AudioSource::Voice AudioSource::StartVoice(AudioClipPtr clip, bool loop, float volumeScale) const {
    Voice voice;
    voice.clip = std::move(clip);
    voice.loop = loop;
    voice.volumeScale = volumeScale;
    voice.runStartedAt = Now();
    // A clip of no length is silence that is over at once: nothing to send out.
    if (voice.clip->length() > 0.0) {
        // When the backend answers 0 the voice is still kept and timed, so the game's timing does
        // not depend on the sound being heard.
        voice.output = AudioBackend::Current().Start(*voice.clip, loop, OutputVolume(voice));
    }
    return voice;
}

// A volume of 0.5 with a scale of 3 gives 1.5, sent as 1. Muting only silences the output; the
// voice's time runs on.
float AudioSource::OutputVolume(const Voice& voice) const {
    return mute_ ? 0.0f : std::clamp(volume_ * voice.volumeScale, 0.0f, 1.0f);
}

void AudioSource::EndVoice(Voice& voice) const {
    if (voice.output != 0) AudioBackend::Current().Stop(voice.output);
    // Clearing the id makes a second call do nothing.
    voice.output = 0;
}

void AudioSource::PauseVoice(Voice& voice, double now) const {
    if (voice.paused) return;
    // The position must be taken before paused is set, because a paused voice no longer counts its
    // current run. Started at 10 and paused at 12.5, it stores 2.5; resumed at 20, it stands at
    // 3.5 when the clock reads 21.
    voice.playedBefore = voice.Position(now);
    voice.paused = true;
    if (voice.output != 0) AudioBackend::Current().Pause(voice.output);
}

void AudioSource::ResumeVoice(Voice& voice, double now) const {
    if (!voice.paused) return;
    voice.paused = false;
    voice.runStartedAt = now;
    if (voice.output != 0) AudioBackend::Current().Resume(voice.output);
}

void AudioSource::RefreshVolumes() const {
    AudioBackend& backend = AudioBackend::Current();
    if (main_ && main_->output != 0) backend.SetVolume(main_->output, OutputVolume(*main_));
    for (const Voice& shot : shots_) {
        if (shot.output != 0) backend.SetVolume(shot.output, OutputVolume(shot));
    }
}

void AudioSource::StopAll() {
    if (main_) EndVoice(*main_);
    main_.reset();
    for (Voice& shot : shots_) EndVoice(shot);
    shots_.clear();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Compares pointers, not paths: loading the same path again gives a different clip and stops
    // the main voice. One-shots play on either way.
    if (clip == clip_) return;
    if (main_) EndVoice(*main_);
    main_.reset();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (!main_) return;
    const double now = Now();
    // Ending the loop keeps the place in the current round rather than the total played.
    const double length = main_->clip->length();
    const double position = main_->Position(now);
    // With a length of 2 and 5 seconds played, the place is 1 and one second remains. Left at 5,
    // the voice would count as ended at once.
    main_->playedBefore = (!loop && length > 0.0) ? std::fmod(position, length) : position;
    // The time so far now sits in playedBefore, so the run has to restart here or it would be
    // counted twice.
    main_->runStartedAt = now;
    main_->loop = loop;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    RefreshVolumes();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    RefreshVolumes();
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    if (main_ && main_->paused) {
        UnPause();
        return;
    }
    if (main_) EndVoice(*main_);
    main_ = StartVoice(clip_, loop_, 1.0f);
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
    const double now = Now();
    // An ended voice that Update has not dropped yet must not be marked paused, or the next Play
    // would resume it instead of starting afresh.
    if (main_ && !main_->Ended(now)) PauseVoice(*main_, now);
    for (Voice& shot : shots_) {
        if (!shot.Ended(now)) PauseVoice(shot, now);
    }
}

void AudioSource::UnPause() {
    const double now = Now();
    if (main_) ResumeVoice(*main_, now);
    for (Voice& shot : shots_) ResumeVoice(shot, now);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    // A negative scale is raised to 0, which gives a silent shot that still takes its time.
    shots_.push_back(StartVoice(std::move(clip), false, std::max(0.0f, volumeScale)));
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    if (main_ && !main_->paused && !main_->Ended(now)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [now](const Voice& shot) { return !shot.paused && !shot.Ended(now); });
}

double AudioSource::time() const {
    if (!main_) return 0.0;
    const double now = Now();
    if (main_->Ended(now)) return 0.0;
    const double position = main_->Position(now);
    // A looping voice's position keeps growing, so it is folded into the current round: 5 seconds
    // into a 2-second clip reads as 1.
    return main_->loop ? std::fmod(position, main_->clip->length()) : position;
}

void AudioSource::Deserialize(const ComponentFields& fields) {
    if (fields.Has("clip")) {
        const std::string path = fields.GetString("clip");
        // An empty path clears the clip, as does one that fails to load; leaving the field out
        // keeps the present clip.
        SetClip(path.empty() ? nullptr : AudioClip::Load(path));
    }
    loop_ = fields.GetBool("loop", loop_);
    volume_ = std::clamp(fields.GetFloat("volume", volume_), 0.0f, 1.0f);
    mute_ = fields.GetBool("mute", mute_);
    playOnAwake_ = fields.GetBool("playOnAwake", playOnAwake_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::Update() {
    const double now = Now();
    // Ended voices are let go here so the backend stops them even when nobody asks.
    if (main_ && main_->Ended(now)) {
        EndVoice(*main_);
        main_.reset();
    }
    std::erase_if(shots_, [this, now](Voice& shot) {
        if (!shot.Ended(now)) return false;
        // Must come before the erase, while the voice still holds its output id.
        EndVoice(shot);
        return true;
    });
}

// Disabling ends the voices rather than pausing them, so enabling again can only start from the
// beginning.
void AudioSource::OnDisable() { StopAll(); }

}  // namespace engine
