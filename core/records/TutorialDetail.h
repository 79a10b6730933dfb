#pragma once
// Save slot 4. Read at start-up but unused: completed tutorials live in the
// state record.
#include <vector>

#include "engine/json/Record.h"

struct TutorialDetail {
    std::vector<int> tutorialList;
};
ENGINE_JSON_RECORD(TutorialDetail, tutorialList)
