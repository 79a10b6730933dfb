#pragma once
// Volume fades of an audio source as tweens: the tween dies with the source.
#include <memory>

#include "engine/core/tween/ValueTween.h"

namespace engine {

class AudioSource;

class AudioTweens {
public:
    // Null for a null source.
    static std::shared_ptr<ValueTween<float>> Volume(AudioSource* source, float end, float duration);
};

}  // namespace engine
