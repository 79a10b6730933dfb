#pragma once
// The visitors' stories: lookups and counts over the table. The picks that
// choose a carving's story belong to the carving rules.
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/Story.h"

class StoryModel : public TableModel<StoryModel, StoryTable> {
public:
    const Story* GetStoryById(int id) const { return FindById(id); }
    const Story* GetStoryByStoryId(int id) const { return FindById(id); }
    // The first story one of whose endings is that letter.
    const Story* GetStoryIdByEnding(int endingId) const;
    const std::vector<Story>& GetAllStory() const { return Rows(); }

    int GetAllStoryCount(int season) const;
    int GetStoryCountByLevel(int level, int season) const;
    int GetSpecialStoryCount(int season) const;
    // Stories below 1000 belong to season 1; the table is not consulted.
    static int GetSeasonByStoryId(int id) { return id < 1000 ? 1 : 2; }

private:
    friend class TableModel<StoryModel, StoryTable>;
    StoryModel() = default;
};
