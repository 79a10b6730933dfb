/*
 * Connects the sound components to the engine's registry and the settings' switches to the
 * AudioManager. The two steps are separate: registration lets templates create the components by
 * name, and the hooks pass on later switch changes.
 */
#include "core/audio/GameAudio.h"

#include "core/audio/AudioAgent.h"
#include "core/audio/AudioButton.h"
#include "core/audio/AudioManager.h"
#include "core/audio/FadeAudio.h"
#include "core/audio/LoopAudio.h"
#include "core/audio/OneGroupAudio.h"
#include "core/audio/ShotAudio.h"
#include "core/settings/PlatformHooks.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/data/ComponentRegistry.h"

void GameAudio::RegisterComponents() {
    engine::RegisterAudioComponents();
    // The string is the name a template uses, so changing one breaks the templates that carry it.
    engine::ComponentRegistry::Register<AudioManager>("AudioManager");
    engine::ComponentRegistry::Register<FadeAudio>("FadeAudio");
    engine::ComponentRegistry::Register<LoopAudio>("LoopAudio");
    engine::ComponentRegistry::Register<ShotAudio>("ShotAudio");
    engine::ComponentRegistry::Register<OneGroupAudio>("OneGroupAudio");
    engine::ComponentRegistry::Register<AudioAgent>("AudioAgent");
    engine::ComponentRegistry::Register<AudioButton>("AudioButton");
}

void GameAudio::InstallSettingHooks() {
    // The manager is looked up at each call rather than captured, so the hook keeps no pointer to
    // a disposed one.
    PlatformHooks::setShotMute = [](bool muted) {
        if (AudioManager* manager = AudioManager::Instance()) manager->ShotMute(muted);
    };
    PlatformHooks::setMusicMute = [](bool muted) {
        if (AudioManager* manager = AudioManager::Instance()) manager->MusicMute(muted);
    };
}
