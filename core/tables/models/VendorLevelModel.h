#pragma once
// The merchant's friendship levels.
#include "core/tables/TableModel.h"
#include "core/tables/rows/VendorLevel.h"

class VendorLevelModel : public TableModel<VendorLevelModel, VendorLevelTable> {
public:
    const VendorLevel* GetVendorLevelById(int id) const { return FindById(id); }
    // The 1-based position of the first row whose exp exceeds the given
    // experience; the number of rows when none does.
    int GetLevel(int exp) const;

private:
    friend class TableModel<VendorLevelModel, VendorLevelTable>;
    VendorLevelModel() = default;
};
