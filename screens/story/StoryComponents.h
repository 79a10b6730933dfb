#pragma once
// Makes the story player's components known to templates by their type
// names: "StoryPanel", "ChatLogPanel", "ChatMsgItem", "LanguageCaption".
void RegisterStoryComponents();
