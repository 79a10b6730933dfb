/*
 * Finds a picture row by its id field, through the shared table base befriended for the private
 * constructor.
 */
#pragma once
// Pictures by icon id.
#include "core/tables/TableModel.h"
#include "core/tables/rows/TexIcon.h"

class TexIconModel : public TableModel<TexIconModel, TexIconTable> {
public:
    const TexIcon* GetTexIconById(int id) const { return FindById(id); }

private:
    friend class TableModel<TexIconModel, TexIconTable>;
    TexIconModel() = default;
};
