#include "screens/ScreensSetup.h"

#include "screens/common/CommonComponents.h"
#include "screens/story/StoryComponents.h"

void ScreensSetup::RegisterComponents() {
    RegisterStoryComponents();
    RegisterCommonComponents();
}

void ScreensSetup::InstallSubSystems() { InstallVoiceOverManager(); }
