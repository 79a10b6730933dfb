#pragma once
// The carving levels of both story seasons.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Level.h"

class LevelModel : public TableModel<LevelModel, LevelTable> {
public:
    const Level* GetLevelById(int id) const { return FindById(id); }

private:
    friend class TableModel<LevelModel, LevelTable>;
    LevelModel() = default;
};
