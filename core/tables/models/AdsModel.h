/*
 * Looks up advertisement rows by id on the shared table base, giving null for an unknown id.
 */
#pragma once
// The advertisement limits.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Ads.h"

class AdsModel : public TableModel<AdsModel, AdsTable> {
public:
    const Ads* GetAdsById(int id) const { return FindById(id); }

private:
    friend class TableModel<AdsModel, AdsTable>;
    AdsModel() = default;
};
