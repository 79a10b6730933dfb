#pragma once
// Start-up of the purchases, called by the bridge's start-up: registers the
// store and pay-method components for the scene and template files and
// gives the bridge its order service and its payment results' handler.
void InstallIapHooks();
