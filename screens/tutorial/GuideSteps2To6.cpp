// Placeholder until the later steps land; their owner replaces this file.
#include "screens/tutorial/GuideSteps2To6.h"

void RegisterGuideSteps2To6() {}
