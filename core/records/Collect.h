#pragma once
// The album: one entry per collected story (save slot 5).
#include <vector>

#include "engine/json/Record.h"

struct Collect {
    int storyId = 0;  // -1 marks an entry that readers of the collection drop
    int count = 0;    // times the story was seen
    bool isnew = false;
    bool isadv = false;  // counted in advance, when the dialogue opened
};
ENGINE_JSON_RECORD(Collect, storyId, count, isnew, isadv)

struct CollectDetail {
    std::vector<Collect> collectList;
};
ENGINE_JSON_RECORD(CollectDetail, collectList)
