/*
 * Looks up story season rows by id on the shared table base, giving null for an unknown id.
 */
#pragma once
// The story seasons.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Season.h"

class SeasonModel : public TableModel<SeasonModel, SeasonTable> {
public:
    const Season* GetSeasonById(int id) const { return FindById(id); }

private:
    friend class TableModel<SeasonModel, SeasonTable>;
    SeasonModel() = default;
};
