/*
 * Registers the tutorial's panel, tips and steps by type name, the later steps through
 * RegisterGuideSteps2To6. A template can only name these types once this has run, so call it
 * before loading any.
 */
#include "screens/tutorial/TutorialComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/tutorial/Guide0Step.h"
#include "screens/tutorial/Guide1Step.h"
#include "screens/tutorial/GuidePanel.h"
#include "screens/tutorial/GuideSteps2To6.h"
#include "screens/tutorial/GuideTips.h"

void RegisterTutorialComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GuidePanel>("GuidePanel");
    ComponentRegistry::Register<GuideTips>("GuideTips");
    ComponentRegistry::Register<Guide0Step>("Guide0Step");
    ComponentRegistry::Register<Guide1Step>("Guide1Step");
    RegisterGuideSteps2To6();
}
