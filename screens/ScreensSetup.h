#pragma once
// Registers the screens' components by type name, so that templates can name
// them. The game calls it once at start-up, after FrameworkSetup.
class ScreensSetup {
public:
    static void RegisterComponents();
};
