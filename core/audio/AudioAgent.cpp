/*
 * Turns a template value and the player's two switches into the mute state of one source.
 * Deserialize picks the switch to follow, Start looks up the source, and Update does nothing when
 * none was found.
 */
#include "core/audio/AudioAgent.h"

#include "core/settings/GameInnerSetting.h"
#include "engine/core/data/ComponentFields.h"

void AudioAgent::Deserialize(const engine::ComponentFields& fields) {
    if (const nlohmann::json* raw = fields.Raw("audioType")) {
        if (raw->is_string()) {
            const std::string name = raw->get<std::string>();
            // An unknown name leaves audioType unchanged.
            if (name == "Music") audioType = AudioType::Music;
            if (name == "Sfx") audioType = AudioType::Sfx;
        } else {
            // Only 1 selects Sfx; 0, 2 and -1 all give Music.
            audioType = fields.GetInt("audioType", 0) == 1 ? AudioType::Sfx : AudioType::Music;
        }
    }
}

void AudioAgent::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void AudioAgent::Update() {
    if (!audioSource) return;
    const GameInnerSetting& settings = GameInnerSetting::Instance();
    audioSource->SetMute(audioType == AudioType::Music ? !settings.BGMSwitch : !settings.AudioSwitch);
}
