#pragma once
// The channels' registration limits; nothing in the game loads them.
#include "core/tables/TableModel.h"
#include "core/tables/rows/ChannelRegistLimit.h"

class ChannelRegistLimitModel : public TableModel<ChannelRegistLimitModel, ChannelRegistLimitTable> {
public:
    const ChannelRegistLimit* GetChannelRegistLimitById(int id) const { return FindById(id); }

private:
    friend class TableModel<ChannelRegistLimitModel, ChannelRegistLimitTable>;
    ChannelRegistLimitModel() = default;
};
