#pragma once
// Makes the audio components known to templates by name ("AudioSource").
// Called once at start-up, before any template names them.
namespace engine {

void RegisterAudioComponents();

}  // namespace engine
