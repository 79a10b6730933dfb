#pragma once
// A component that plays clips: one main clip (Play, Pause, Stop, with loop,
// volume and mute) and any number of one-shots over it. Playing time is real
// time on the application's clock: the time scale does not slow it, Pause
// holds it. isPlaying is true from Play until the clip's length of playing
// time has passed (for ever while looping), or while a one-shot still sounds.
// Template fields: "clip" (resource path), "loop", "volume", "mute", "playOnAwake".
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/object/GameObject.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies the settings; a copy starts silent.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Setting another clip stops the main clip that was playing.
    void SetClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // From the start; a paused source resumes instead (one-shots too).
    // Nothing without a clip, or while the source is disabled.
    void Play();
    // Ends the main clip and every one-shot.
    void Stop();
    // Holds the main clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays the clip once over whatever plays, at volume × volumeScale; leaves clip() alone.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the main clip (0 when none plays).
    double time() const;

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClipPtr clip;
        bool loop = false;
        float volumeScale = 1.0f;
        bool paused = false;
        double playedBefore = 0.0;  // seconds played before the current run
        double runStartedAt = 0.0;  // real time at which the current run began
        AudioVoiceId output = 0;

        double Position(double now) const { return playedBefore + (paused ? 0.0 : now - runStartedAt); }
        bool Ended(double now) const;
    };

    static double Now();
    bool CanPlay() const;
    Voice StartVoice(AudioClipPtr clip, bool loop, float volumeScale) const;
    float OutputVolume(const Voice& voice) const;
    void EndVoice(Voice& voice) const;
    void PauseVoice(Voice& voice, double now) const;
    void ResumeVoice(Voice& voice, double now) const;
    void RefreshVolumes() const;
    void StopAll();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;

    std::optional<Voice> main_;
    std::vector<Voice> shots_;
};

}  // namespace engine
