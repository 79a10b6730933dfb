#pragma once
// Makes the animation components known to templates by name ("Animator",
// "TimelinePlayer"). Called once at start-up, before any template names them.
namespace engine {

void RegisterAnimationComponents();

}  // namespace engine
