#pragma once
// Registers the screens' components by type name, so that templates can name
// them. The game calls it once at start-up, after FrameworkSetup.
class ScreensSetup {
public:
    static void RegisterComponents();
    // Gives the game manager the screens' sub-system (the caption scheduler);
    // called once at start-up, before the main scene loads.
    static void InstallSubSystems();
    // Lets screens open one another where one would otherwise depend on the
    // other's folder (the front yard's tip and captions); once at start-up.
    static void InstallHooks();
};
