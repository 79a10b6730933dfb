#pragma once
// The tutorial steps; nothing in the game loads them.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Tutorial.h"

class TutorialModel : public TableModel<TutorialModel, TutorialTable> {
public:
    const Tutorial* GetTutorialById(int id) const { return FindById(id); }

private:
    friend class TableModel<TutorialModel, TutorialTable>;
    TutorialModel() = default;
};
