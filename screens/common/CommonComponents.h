#pragma once
// Makes the shared pop-ups and captions known to templates by their type
// names: "NewRewardPanel", "WatchAdPanel", "TipsPanel", "MessageClickTips",
// "VoiceOverPanel"; and the caption scheduler to the game manager, which
// makes it as its "VoiceOverManager" sub-system.
void RegisterCommonComponents();
void InstallVoiceOverManager();
