/*
 * Routes sounds by name to three sources and a fading player, and keeps the ambient loop's volume
 * in step with what plays over it. The play methods resolve a name through GetAudioClip and start
 * nothing when no clip comes back. PlayBGM and PlayMusic lower the loop; the fader's end callback,
 * WatchTopMusic or StopMusic raises it again. These volume changes share one tween handle, so the
 * latest one replaces a fade still running.
 */
#include "core/audio/AudioManager.h"

#include "core/audio/FadeAudio.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/singleton/MonoSingletonProperty.h"

AudioManager* AudioManager::Instance() { return MonoSingletonProperty<AudioManager>::Instance(); }

void AudioManager::Dispose() { MonoSingletonProperty<AudioManager>::Dispose(); }

void AudioManager::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("musicAudio", musicAudio);
    fields.ReadRef("shotAudio", shotAudio);
    fields.ReadRef("topAudio", topAudio);
}

void AudioManager::Start() {
    const GameInnerSetting& settings = GameInnerSetting::Instance();
    // Takes over the switches as they stand now; later changes arrive through the hooks that
    // GameAudio installs.
    ShotMute(!settings.AudioSwitch);
    MusicMute(!settings.BGMSwitch);
}

std::string AudioManager::GetAudioPath(Quenwick::AudioType type) {
    switch (type) {
        case Quenwick::AudioType::Loop:
        case Quenwick::AudioType::Fade: return "Audio/BGM/";
        case Quenwick::AudioType::Shot: return "Audio/SFX/";
    }
    // Reached only by a value outside the enum, which leaves the bare name as the path.
    return "";
}

engine::AudioClipPtr AudioManager::GetAudioClip(const std::string& name, Quenwick::AudioType type) {
    if (name.empty()) {
        Log::E("GetAudioClip name is null");
        return nullptr;
    }
    const std::string path = GetAudioPath(type) + name;
    if (const auto cached = clipCache.find(path); cached != clipCache.end()) return cached->second;
    engine::AudioClipPtr clip = engine::AudioClip::Load(path);
    // Only a loaded clip is cached, so a name that failed is tried again at the next request.
    if (clip) clipCache.emplace(path, clip);
    return clip;
}

FadeAudio* AudioManager::Fader() {
    if (FadeAudio* existing = GetComponent<FadeAudio>()) return existing;
    return gameObject()->AddComponent<FadeAudio>();
}

void AudioManager::SetMusicVolumeNow(float volume) {
    // A fade still running would overwrite the new volume on its next step.
    if (musicVolumeTween_) musicVolumeTween_->Kill();
    musicVolumeTween_.reset();
    if (musicAudio) musicAudio->SetVolume(volume);
}

void AudioManager::TweenMusicVolume(float end) {
    // One fade of the ambient loop at a time: an older one would pull the volume back.
    if (musicVolumeTween_) musicVolumeTween_->Kill();
    musicVolumeTween_ = musicAudio ? engine::AudioTweens::Volume(musicAudio.Get(), end, MusicFadeSeconds) : nullptr;
}

void AudioManager::PlaySound(const std::string& name) {
    if (!musicAudio) return;
    engine::AudioClipPtr clip = GetAudioClip(name, Quenwick::AudioType::Loop);
    if (!clip) return;
    holdsMusicPause_ = false;
    musicAudio->SetClip(std::move(clip));
    musicAudio->SetLoop(true);
    musicAudio->Play();
}

void AudioManager::StopSound() {
    if (!musicAudio || !musicAudio->clip()) return;
    // With the flag left set, ContinuePlayMusic would start a loop that was stopped during the
    // pause.
    holdsMusicPause_ = false;
    musicAudio->Stop();
}

void AudioManager::PlayShot(const std::string& name) {
    if (!shotAudio) return;
    if (engine::AudioClipPtr clip = GetAudioClip(name, Quenwick::AudioType::Shot)) {
        shotAudio->PlayOneShot(std::move(clip));
    }
}

void AudioManager::PlayBGM(const std::string& name) {
    if (hasPlayedSceneBGM) return;
    // Set before the clip is looked up, so a name that fails to load uses up the one request as
    // well.
    hasPlayedSceneBGM = true;
    engine::AudioClipPtr clip = GetAudioClip(name, Quenwick::AudioType::Fade);
    if (!clip) return;
    // The callback can run long after this call, so it holds a Ref and checks it instead of
    // keeping a bare this.
    engine::Ref<AudioManager> self = this;
    Fader()->Play(std::move(clip), false, [self] {
        if (self) self->TweenMusicVolume(1.0f);
    });
    TweenMusicVolume(DuckedMusicVolume);
}

void AudioManager::StopBGM(const std::string& name) { Fader()->Stop(name); }

void AudioManager::PlayMusic(const std::string& name) {
    if (!topAudio) return;
    engine::AudioClipPtr clip = GetAudioClip(name, Quenwick::AudioType::Loop);
    if (!clip) return;
    topAudio->SetClip(std::move(clip));
    topAudio->SetLoop(false);
    topAudio->Play();
    SetMusicVolumeNow(0.0f);
    // The watch of an earlier piece would otherwise wait on the same source and start a second
    // fade when the new piece ends.
    if (topWatch_.IsRunning()) StopCoroutine(topWatch_);
    topWatch_ = StartCoroutine(WatchTopMusic());
}

engine::Routine AudioManager::WatchTopMusic() {
    // Lets a frame pass after Play before the source's state is read.
    co_await engine::NextFrame{};
    while (topAudio && topAudio->isPlaying()) co_await engine::NextFrame{};
    // Nothing else brings the ambient loop back after the special piece.
    FadeAudio* fader = GetComponent<FadeAudio>();
    // Looks for an existing player without adding one, as Fader would. With the background piece
    // still playing the loop returns to 0.5, otherwise to 1.0.
    const bool backgroundPlays = fader && fader->source && fader->source->isPlaying();
    TweenMusicVolume(backgroundPlays ? DuckedMusicVolume : 1.0f);
}

void AudioManager::StopMusic(const std::string& name) {
    (void)name;
    if (!topAudio || !topAudio->clip()) return;
    engine::Ref<AudioManager> self = this;
    engine::AudioTweens::Volume(topAudio.Get(), 0.0f, MusicFadeSeconds)->OnComplete([self] {
        if (self) self->TweenMusicVolume(1.0f);
    });
}

void AudioManager::PauseMusic() {
    Fader()->Pause();
    if (musicAudio && musicAudio->clip() && musicAudio->isPlaying()) {
        musicAudio->Pause();
        // Set only when this call did the pausing, so ContinuePlayMusic does not start a loop that
        // was already silent.
        holdsMusicPause_ = true;
    }
}

void AudioManager::ContinuePlayMusic() {
    Fader()->Continue();
    if (musicAudio && musicAudio->clip() && !musicAudio->isPlaying() && holdsMusicPause_) {
        holdsMusicPause_ = false;
        musicAudio->Play();
    }
}

// With no source set, the getters below answer 0 or false and the setters do nothing.
float AudioManager::MusicVolume() const { return musicAudio ? musicAudio->volume() : 0.0f; }
void AudioManager::MusicVolume(float volume) {
    if (musicAudio) musicAudio->SetVolume(volume);
}
float AudioManager::ShotVolume() const { return shotAudio ? shotAudio->volume() : 0.0f; }
void AudioManager::ShotVolume(float volume) {
    if (shotAudio) shotAudio->SetVolume(volume);
}
bool AudioManager::MusicMute() const { return musicAudio && musicAudio->mute(); }
void AudioManager::MusicMute(bool mute) {
    if (musicAudio) musicAudio->SetMute(mute);
}
bool AudioManager::ShotMute() const { return shotAudio && shotAudio->mute(); }
void AudioManager::ShotMute(bool mute) {
    if (shotAudio) shotAudio->SetMute(mute);
}
