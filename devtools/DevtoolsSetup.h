#pragma once
// Registers the developer tools' components by type name, so that test
// scenes and sample templates can name them. Call after the framework's.
class DevtoolsSetup {
public:
    static void RegisterComponents();
};
