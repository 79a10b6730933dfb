#pragma once
// Registers the settings screens' panels, elements and cells by type name.
void RegisterSettingsComponents();
