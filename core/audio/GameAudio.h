#pragma once
// Start-up wiring of the game's sound: the components templates may name,
// and the settings' switches forwarded to the sound manager.
struct GameAudio {
    // "AudioManager", "FadeAudio", "LoopAudio", "ShotAudio", "OneGroupAudio",
    // "AudioAgent", "AudioButton", and the engine's "AudioSource".
    static void RegisterComponents();
    // The sound and music switches of the local settings mute the manager's
    // effects and music as soon as they change.
    static void InstallSettingHooks();
};
