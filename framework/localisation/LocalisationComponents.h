#pragma once
// Makes the localised texts and pictures, the atlas manager and the screen
// fits known to templates by their type names. FrameworkSetup::RegisterComponents
// calls it; on its own it serves code that needs only these.
void RegisterLocalisationComponents();
