/*
 * Builds a tween that reads and writes a source's volume. Both callbacks test a Ref first, so once
 * it is empty they read 0 and write nothing; SetTarget ties the tween to the source.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/tween/Tweens.h"

namespace engine {

std::shared_ptr<ValueTween<float>> AudioTweens::Volume(AudioSource* source, float end, float duration) {
    if (!source) return nullptr;
    Ref<AudioSource> target = source;
    auto tween = Tweens::To<float>([target] { return target ? target->volume() : 0.0f; },
                                   [target](const float& volume) {
                                       if (target) target->SetVolume(volume);
                                   },
                                   end, duration);
    tween->SetTarget(source);
    return tween;
}

}  // namespace engine
