#pragma once
// The idle and relax animations of the characters.
#include "core/tables/TableModel.h"
#include "core/tables/rows/CharAnimate.h"

class CharAnimateModel : public TableModel<CharAnimateModel, CharAnimateTable> {
public:
    const CharAnimate* GetCharAnimateById(int id) const { return FindById(id); }

private:
    friend class TableModel<CharAnimateModel, CharAnimateTable>;
    CharAnimateModel() = default;
};
