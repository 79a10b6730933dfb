#pragma once
// Gives the button beside it a click sound: audioName when set, otherwise
// the sound of its kind ("button_01" to "button_04").
// Template fields: "type" ("Switch" | "Collection" | "Normal" | "Popup", or
// 0 to 3), "audioName".
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"

class AudioButton : public engine::Component {
public:
    enum class ButtonAudioType : int { Switch = 0, Collection = 1, Normal = 2, Popup = 3 };

    ButtonAudioType type = ButtonAudioType::Normal;
    std::string audioName;
    engine::Ref<engine::Button> button;

    static std::string SoundOf(ButtonAudioType type);
    void OnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
