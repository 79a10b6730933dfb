/*
 * Ties type-name strings to panel classes and hands the sub-system registry a way to make the
 * caption scheduler.
 */
#include "screens/common/CommonComponents.h"

#include "core/game/SubSystemRegistry.h"
#include "engine/core/data/ComponentRegistry.h"
#include "screens/common/MessageClickTips.h"
#include "screens/common/NewRewardPanel.h"
#include "screens/common/TipsPanel.h"
#include "screens/common/VoiceOverManager.h"
#include "screens/common/VoiceOverPanel.h"
#include "screens/common/WatchAdPanel.h"

// The keys are literals, not derived from the classes: renaming a class leaves templates working,
// while changing a literal breaks the templates that use it.
void RegisterCommonComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<NewRewardPanel>("NewRewardPanel");
    ComponentRegistry::Register<WatchAdPanel>("WatchAdPanel");
    ComponentRegistry::Register<TipsPanel>("TipsPanel");
    ComponentRegistry::Register<MessageClickTips>("MessageClickTips");
    ComponentRegistry::Register<VoiceOverPanel>("VoiceOverPanel");
}

void InstallVoiceOverManager() {
    SubSystemRegistry::Install("VoiceOverManager", SubSystemRegistry::Of<VoiceOverManager>());
}
