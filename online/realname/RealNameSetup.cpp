/*
 * Connects the real-name rules to their two callers by function pointer: AntiAddictRules gets
 * Apply and PlayTimeRefusal gets ShowRefusalNotice.
 */
#include "online/realname/RealNameSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "online/boot/AntiAddictRules.h"
#include "online/realname/AuthenticationPanel.h"
#include "online/realname/RealNameRules.h"
#include "online/server/PlayTimeRefusal.h"

void InstallRealNameRules() {
    engine::ComponentRegistry::Register<AuthenticationPanel>("AuthenticationPanel");
    AntiAddictRules::Install(&RealNameRules::Apply);
    PlayTimeRefusal::Install(&RealNameRules::ShowRefusalNotice);
}

// Only the two hooks are reset; the component registration stays.
void UninstallRealNameRules() {
    AntiAddictRules::Reset();
    PlayTimeRefusal::Reset();
}
