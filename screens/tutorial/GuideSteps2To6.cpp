#include "screens/tutorial/GuideSteps2To6.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/tutorial/Guide2Step.h"
#include "screens/tutorial/Guide3Step.h"
#include "screens/tutorial/Guide4Step.h"
#include "screens/tutorial/Guide5Step.h"
#include "screens/tutorial/Guide6Step.h"

void RegisterGuideSteps2To6() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Guide2Step>("Guide2Step");
    ComponentRegistry::Register<Guide3Step>("Guide3Step");
    ComponentRegistry::Register<Guide4Step>("Guide4Step");
    ComponentRegistry::Register<Guide5Step>("Guide5Step");
    ComponentRegistry::Register<Guide6Step>("Guide6Step");
}
