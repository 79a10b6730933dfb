#pragma once
// How both stores keep lists of items and channels in one text column, and
// the rules they share for the values they keep.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/StorageRecords.h"

namespace server {

// Replies are kept long enough for any retry of the client.
inline constexpr std::int64_t kReplyKeepSeconds = 7 * 86400;

// "itemid:num,itemid:num"
std::string EncodeItems(const std::vector<ItemRecord>& items);
// Throws StorageError on a damaged list.
std::vector<ItemRecord> DecodeItems(std::string_view text);
std::string EncodeChannels(const std::vector<std::int32_t>& channels);
std::vector<std::int32_t> DecodeChannels(std::string_view text);
// Outside the 32-bit range a count or the wood is kept in.
bool OutOfRange(std::int64_t value);

}  // namespace server
