/*
 * Looks up letters by id through the shared table base, which is befriended because the
 * constructor is private.
 */
#pragma once
// The visitors' letters.
#include "core/tables/TableModel.h"
#include "core/tables/rows/StoryMail.h"

class StoryMailModel : public TableModel<StoryMailModel, StoryMailTable> {
public:
    const StoryMail* GetStoryMailById(int id) const { return FindById(id); }

private:
    friend class TableModel<StoryMailModel, StoryMailTable>;
    StoryMailModel() = default;
};
