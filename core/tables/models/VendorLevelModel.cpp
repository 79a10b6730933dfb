/*
 * Depends on rows ascending by exp: with 10 and 30, experience 10 already gives 2.
 */
#include "core/tables/models/VendorLevelModel.h"

int VendorLevelModel::GetLevel(int exp) const {
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].exp > exp) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(rows.size());
}
