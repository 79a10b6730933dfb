#pragma once
// The game year's calendar slots.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Env.h"

class EnvModel : public TableModel<EnvModel, EnvTable> {
public:
    const Env* GetEnvById(int id) const { return FindById(id); }

private:
    friend class TableModel<EnvModel, EnvTable>;
    EnvModel() = default;
};
