#pragma once
// Registers the step widgets of the later first-play steps (Guide2Step to
// Guide6Step) by their type names.
void RegisterGuideSteps2To6();
