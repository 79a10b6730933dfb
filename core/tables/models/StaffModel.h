#pragma once
// The credits.
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/Staff.h"

class StaffModel : public TableModel<StaffModel, StaffTable> {
public:
    const Staff* GetStaffById(int id) const { return FindById(id); }
    // A new list of every row in table order.
    std::vector<Staff> GetAllStaff() const { return Rows(); }

private:
    friend class TableModel<StaffModel, StaffTable>;
    StaffModel() = default;
};
