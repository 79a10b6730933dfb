#pragma once
// The distribution channels; nothing in the game loads them.
#include "core/tables/TableModel.h"
#include "core/tables/rows/Channel.h"

class ChannelModel : public TableModel<ChannelModel, ChannelTable> {
public:
    const Channel* GetChannelById(int id) const { return FindById(id); }

private:
    friend class TableModel<ChannelModel, ChannelTable>;
    ChannelModel() = default;
};
