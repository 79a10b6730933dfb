#pragma once
// Keeps the audio source beside it muted while the player's music switch
// (Music) or sound switch (Sfx) is off, checked every frame.
// Template field: "audioType" ("Music" | "Sfx", or 0 | 1).
#include "core/audio/AudioType.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"

class AudioAgent : public engine::Component {
public:
    AudioType audioType = AudioType::Music;
    engine::Ref<engine::AudioSource> audioSource;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;
    void Update() override;
};
