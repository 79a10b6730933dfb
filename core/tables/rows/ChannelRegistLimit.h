#pragma once
// Registration limits of a channel; no flow reads the table. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct ChannelRegistLimit {
    int id = 0;
    bool isAvailable = false;
    int numAlarm = 0;
    int numLimit = 0;
    int serverOpen = 0;
    int serverClose = 0;
};
ENGINE_JSON_RECORD(ChannelRegistLimit, id, isAvailable, numAlarm, numLimit, serverOpen, serverClose)

struct ChannelRegistLimitTable {
    static constexpr const char* Name = "ChannelRegistLimitTable";
    std::vector<ChannelRegistLimit> TableData;
};
ENGINE_JSON_RECORD(ChannelRegistLimitTable, TableData)
