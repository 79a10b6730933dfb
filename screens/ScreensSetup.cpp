#include "screens/ScreensSetup.h"

#include "screens/story/StoryComponents.h"

void ScreensSetup::RegisterComponents() { RegisterStoryComponents(); }
