#include "core/tables/models/WoodCarvingModel.h"

int WoodCarvingModel::GetConditionBylevel(int level) const {
    for (const auto& row : Rows()) {
        if (row.level == level) return row.condition;
    }
    return 100;
}
