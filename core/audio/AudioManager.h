#pragma once
// The game's sound: the place's ambient loop on musicAudio, effects on
// shotAudio, a special piece on topAudio over silenced music, and the
// background piece through a FadeAudio player (added to the manager's object
// on first use) while the ambient loop is ducked to half.
//
// Clips are loaded by name from "Audio/BGM/" or "Audio/SFX/" and cached by
// folder and name, so an effect and a music clip of the same name stay apart.
// The background piece plays once per lifetime of the manager. When the
// special piece ends, the ambient loop comes back (to half while the
// background piece still plays). PauseMusic / ContinuePlayMusic hold and
// resume only what was playing.
//
// Template fields: "musicAudio", "shotAudio", "topAudio" (audio source references).
#include <string>
#include <unordered_map>

#include "core/audio/AudioType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "framework/singleton/ManagerBase.h"

class FadeAudio;

class AudioManager : public ManagerBase {
public:
    static constexpr float MusicFadeSeconds = 1.0f;
    static constexpr float DuckedMusicVolume = 0.5f;

    static AudioManager* Instance();
    static void Dispose();
    void OnSingletonInit() {}

    engine::Ref<engine::AudioSource> musicAudio;
    engine::Ref<engine::AudioSource> shotAudio;
    engine::Ref<engine::AudioSource> topAudio;
    // Clips loaded so far, by resource path ("Audio/SFX/button_01").
    std::unordered_map<std::string, engine::AudioClipPtr> clipCache;
    bool hasPlayedSceneBGM = false;

    // The ambient loop of a place.
    void PlaySound(const std::string& name);
    void StopSound();
    void PlayShot(const std::string& name);
    // The background piece, faded in; ignored after the first request.
    void PlayBGM(const std::string& name);
    void StopBGM(const std::string& name);
    // A special piece, once, with the ambient loop silenced meanwhile.
    void PlayMusic(const std::string& name);
    void StopMusic(const std::string& name);
    // Around an advertisement.
    void PauseMusic();
    void ContinuePlayMusic();

    engine::AudioClipPtr GetAudioClip(const std::string& name, Quenwick::AudioType type);
    static std::string GetAudioPath(Quenwick::AudioType type);

    float MusicVolume() const;
    void MusicVolume(float volume);
    float ShotVolume() const;
    void ShotVolume(float volume);
    bool MusicMute() const;
    void MusicMute(bool mute);
    bool ShotMute() const;
    void ShotMute(bool mute);

    // The fading player, added on first use.
    FadeAudio* Fader();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;

private:
    void TweenMusicVolume(float end);
    void SetMusicVolumeNow(float volume);
    engine::Routine WatchTopMusic();

    engine::TweenPtr musicVolumeTween_;
    engine::RoutineHandle topWatch_;
    bool holdsMusicPause_ = false;
};
