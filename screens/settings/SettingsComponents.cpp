/*
 * Enters the settings classes in the component registry, each under a string key, when its one
 * function is called.
 */
#include "screens/settings/SettingsComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/settings/CDKeyCodePanel.h"
#include "screens/settings/CDKeyRewardPanel.h"
#include "screens/settings/LanguagePanel.h"
#include "screens/settings/SettingMakerList.h"
#include "screens/settings/SettingMemberItem.h"
#include "screens/settings/SettingPanel.h"
#include "screens/settings/SettingTitleItem.h"

void RegisterSettingsComponents() {
    using engine::ComponentRegistry;
    // The keys are plain strings that the compiler does not compare with the class names. Renaming
    // a class leaves its key alone, while changing a key breaks any lookup by the old one.
    ComponentRegistry::Register<SettingPanel>("SettingPanel");
    ComponentRegistry::Register<LanguagePanel>("LanguagePanel");
    ComponentRegistry::Register<SettingMakerList>("SettingMakerList");
    ComponentRegistry::Register<SettingTitleItem>("SettingTitleItem");
    ComponentRegistry::Register<SettingMemberItem>("SettingMemberItem");
    ComponentRegistry::Register<CDKeyCodePanel>("CDKeyCodePanel");
    ComponentRegistry::Register<CDKeyRewardPanel>("CDKeyRewardPanel");
}
