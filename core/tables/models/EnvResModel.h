#pragma once
// What the three places look like in each season, time of day and weather.
#include "core/tables/TableModel.h"
#include "core/tables/rows/EnvRes.h"

class EnvResModel : public TableModel<EnvResModel, EnvResTable> {
public:
    const EnvRes* GetEnvResById(int id) const { return FindById(id); }

private:
    friend class TableModel<EnvResModel, EnvResTable>;
    EnvResModel() = default;
};
