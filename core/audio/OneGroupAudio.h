#pragma once
// A group of players on one looping source. Playing or stopping the group
// as a whole is not supported: those calls are refused with an error line.
// Template fields: those of AudioBase, "audios" (references to players).
#include <vector>

#include "core/audio/AudioBase.h"

class OneGroupAudio : public AudioBase {
public:
    std::vector<engine::Ref<AudioBase>> audios;

    void Init() override;
    void Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) override;
    void Stop(const std::string& name) override;

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;
};
