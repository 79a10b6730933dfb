#pragma once
// A distribution channel; no flow reads the table. The table record holds the rows in file order.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Channel {
    int id = 0;
    std::string name;
    std::string nameCN;
    int needRealName = 0;
};
ENGINE_JSON_RECORD(Channel, id, name, nameCN, needRealName)

struct ChannelTable {
    static constexpr const char* Name = "ChannelTable";
    std::vector<Channel> TableData;
};
ENGINE_JSON_RECORD(ChannelTable, TableData)
