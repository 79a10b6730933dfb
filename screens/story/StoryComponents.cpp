/*
 * Ties each story class to the string that templates name it by; the strings are written out, so
 * renaming a class does not change what templates must say.
 */
#include "screens/story/StoryComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/story/ChatLogPanel.h"
#include "screens/story/ChatMsgItem.h"
#include "screens/story/LanguageCaption.h"
#include "screens/story/StoryPanel.h"

void RegisterStoryComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<StoryPanel>("StoryPanel");
    ComponentRegistry::Register<ChatLogPanel>("ChatLogPanel");
    ComponentRegistry::Register<ChatMsgItem>("ChatMsgItem");
    ComponentRegistry::Register<LanguageCaption>("LanguageCaption");
}
