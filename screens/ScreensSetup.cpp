#include "screens/ScreensSetup.h"

#include "screens/frontyard/FrontYardComponents.h"
#include "screens/resbar/ResBarComponents.h"
#include "screens/story/StoryComponents.h"

void ScreensSetup::RegisterComponents() {
    RegisterStoryComponents();
    RegisterFrontYardComponents();
    RegisterResBarComponents();
}
