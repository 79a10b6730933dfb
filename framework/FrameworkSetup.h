#pragma once
// Registers the framework's components by type name, so that templates can
// name them: the UI toolkit's, the framework's own and the localisation
// ones. The game calls it once at start-up, before the first template.
class FrameworkSetup {
public:
    static void RegisterComponents();
};
