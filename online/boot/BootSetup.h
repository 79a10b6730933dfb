#pragma once
// Start-up of the boot screen, called once by the game before the main scene
// loads: registers "UIRoot" for the scene file, the real-name form and the
// binding widget for theirs, and installs the real-name and play-time rules.
void RegisterBootComponents();

// Forgets the installed screen openers and play-time rules (tests).
void UninstallBootHooks();
