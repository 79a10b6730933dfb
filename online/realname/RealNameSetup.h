#pragma once
// Registers "AuthenticationPanel" for its template, installs the real-name
// and play-time rules into the boot screen's seam and the notice for the
// server's play-time refusals into the server client.
void InstallRealNameRules();

// Takes the rules and the notice out again (tests).
void UninstallRealNameRules();
