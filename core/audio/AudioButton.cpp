/*
 * Plays an effect through the AudioManager when a neighbouring button is clicked. Deserialize
 * settles the kind and the optional sound name, Awake hooks OnClick to the button, and OnDestroy
 * unhooks it.
 */
#include "core/audio/AudioButton.h"

#include "core/audio/AudioManager.h"
#include "engine/core/data/ComponentFields.h"

std::string AudioButton::SoundOf(ButtonAudioType type) {
    switch (type) {
        case ButtonAudioType::Switch: return "button_01";
        case ButtonAudioType::Collection: return "button_02";
        case ButtonAudioType::Normal: return "button_03";
        case ButtonAudioType::Popup: return "button_04";
    }
    // Reached only by a value outside the enum, which gets the Normal sound.
    return "button_03";
}

void AudioButton::Deserialize(const engine::ComponentFields& fields) {
    if (const nlohmann::json* raw = fields.Raw("type")) {
        if (raw->is_string()) {
            const std::string name = raw->get<std::string>();
            if (name == "Switch") type = ButtonAudioType::Switch;
            if (name == "Collection") type = ButtonAudioType::Collection;
            if (name == "Normal") type = ButtonAudioType::Normal;
            if (name == "Popup") type = ButtonAudioType::Popup;
        } else {
            const int value = fields.GetInt("type", static_cast<int>(type));
            // The range check keeps the cast within the four kinds: 3 gives Popup, while 4 or -1
            // leaves the type as it was.
            if (value >= 0 && value <= 3) type = static_cast<ButtonAudioType>(value);
        }
    }
    audioName = fields.GetString("audioName", audioName);
}

void AudioButton::Awake() {
    button = GetComponent<engine::Button>();
    if (button) button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &AudioButton::OnClick));
}

void AudioButton::OnDestroy() {
    // Binds the same object and method as Awake, so the delegate matches the one added there. A
    // listener left behind would call into a destroyed component.
    if (button) button->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &AudioButton::OnClick));
}

void AudioButton::OnClick() {
    if (AudioManager* manager = AudioManager::Instance()) {
        manager->PlayShot(audioName.empty() ? SoundOf(type) : audioName);
    }
}
