#pragma once
// Start-up of the bridge, called once by the game before the main scene
// loads: registers the bridge's components for the scene files and routes
// the settings' and the framework's questions for the host (channel, status
// bar, notifications, support page) through AndroidController.
#include <memory>

#include "engine/host/HostDialogs.h"

void InstallBridgeHooks();
void UninstallBridgeHooks();

// Chooses the desktop host as the host application, with the settings of
// "desktop-host.json", the given dialogs (the window's, or scripted ones
// headless), the game's toast queue and the game server's address.
void InstallDesktopHost(std::shared_ptr<engine::host::HostDialogs> dialogs);
// The same with the dialogs drawn in the game's window, in the game's language.
void InstallDesktopHost();
