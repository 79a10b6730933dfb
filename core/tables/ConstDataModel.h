#pragma once
// The tuning constants by id. An id the table lacks reads as 0, 0.0 or the
// empty text, after an error line naming it.
#include <string>

#include "core/tables/TableModel.h"
#include "core/tables/rows/ConstData.h"

class ConstDataModel : public TableModel<ConstDataModel, ConstDataTable> {
public:
    int GetInt(int id) const;
    float GetFloat(int id) const;
    std::string GetString(int id) const;
    const ConstData* GetConstDataById(int id) const { return FindById(id); }

private:
    friend class TableModel<ConstDataModel, ConstDataTable>;
    ConstDataModel() = default;

    const ConstData* Require(int id) const;
};
