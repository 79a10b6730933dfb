#pragma once
// What the reward pop-up presents: a story, or a newly unlocked blank or
// scent, and an action run after the pop-up hides. Filled by the house screen
// after a new story and by the game manager for each newly unlocked scent.
#include <functional>
#include <optional>

#include "core/tables/rows/Story.h"
#include "core/tables/rows/WoodCarving.h"
#include "framework/panel/IUIData.h"

class NewRewardPanelData : public UIPanelData {
public:
    std::optional<Story> story;
    std::optional<WoodCarving> newItem;
    std::function<void()> callback;
};
