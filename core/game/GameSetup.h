#pragma once
// Start-up of the game core, called once by the game before the main scene
// loads: registers the game manager's and the world's components for the
// scene and template files and feeds the framework and the table rules what they read of the
// running game (the shutting-down flag, track lines, the calendar, the old
// man, the chops left and the backyard visitor).
void InstallGameHooks();

// Back to the defaults (tests).
void UninstallGameHooks();
