#pragma once
// Makes the localised texts and pictures, the atlas manager and the screen
// fits known to templates by their type names. Called once at start-up,
// beside the framework's own registration.
void RegisterLocalisationComponents();
