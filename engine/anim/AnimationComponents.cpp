/*
 * Registers both component types under the names templates use, so that template data can create
 * them by name.
 */
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/data/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<TimelinePlayer>("TimelinePlayer");
}

}  // namespace engine
