#pragma once
// Start-up of the server client, called once by the game before the main
// scene loads: registers its components for the scene files, gives the
// cipher library its signing secret, and routes the records' saves and
// server clock and the settings' player id through the server client.
void InstallServerHooks();

// Only the components ("ServerManager", "ServerLoadingPanel"), for tools that
// show the templates without a server.
void RegisterServerComponents();

// Puts the records' and settings' hooks back to their defaults (tests).
void UninstallServerHooks();
