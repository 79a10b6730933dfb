#pragma once
// The store products.
#include <string_view>
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/IAP.h"

class IAPModel : public TableModel<IAPModel, IAPTable> {
public:
    const IAP* GetIAPById(int id) const { return FindById(id); }
    // A new list of every product, highest priority_server first.
    std::vector<IAP> GetIAPList() const;
    const IAP* GetIAPByAddr(std::string_view payAddr) const;
    const IAP* GetIAPByInnerId(int innerId) const;

private:
    friend class TableModel<IAPModel, IAPTable>;
    IAPModel() = default;
};
