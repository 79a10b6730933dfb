/*
 * Turns lists of items and channels into comma-separated text and back. Both decoders rely on
 * ReadNumbers, which rejects any field that is not entirely a number, so damage surfaces as a
 * StorageError instead of as wrong values.
 */
#include "server/storage/StoredLists.h"

#include <charconv>
#include <limits>

#include "server/storage/StorageError.h"

namespace server {

// Items 101 with 3 and 205 with 1 become "101:3,205:1". An empty list becomes an empty text, which
// decodes to an empty list again.
std::string EncodeItems(const std::vector<ItemRecord>& items) {
    std::string text;
    for (const ItemRecord& item : items) {
        if (!text.empty()) text += ',';
        text += std::to_string(item.itemid) + ':' + std::to_string(item.num);
    }
    return text;
}

namespace {

std::vector<std::int64_t> ReadNumbers(std::string_view text, char separator) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        // The second test catches trailing characters: "12x" parses as 12 but stops before the
        // end. Empty fields and values beyond 64 bits fail the first.
        if (ec != std::errc() || ptr != text.data() + end) throw StorageError("damaged list in the store");
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

}  // namespace

std::vector<ItemRecord> DecodeItems(std::string_view text) {
    std::vector<ItemRecord> items;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::int64_t> parts = ReadNumbers(text.substr(start, end - start), ':');
        // "101:3" gives two parts; "101" gives one and an empty field none, so both are refused.
        if (parts.size() != 2) throw StorageError("damaged item list in the store");
        items.push_back({static_cast<std::int32_t>(parts[0]), static_cast<std::int32_t>(parts[1])});
        start = end + 1;
    }
    return items;
}

std::string EncodeChannels(const std::vector<std::int32_t>& channels) {
    std::string text;
    for (const std::int32_t channel : channels) {
        if (!text.empty()) text += ',';
        text += std::to_string(channel);
    }
    return text;
}

std::vector<std::int32_t> DecodeChannels(std::string_view text) {
    std::vector<std::int32_t> channels;
    for (const std::int64_t n : ReadNumbers(text, ',')) channels.push_back(static_cast<std::int32_t>(n));
    return channels;
}

// Takes 64 bits so that a sum can be tested before narrowing: 2147483647 + 1 is still exact here
// and gives true.
bool OutOfRange(std::int64_t value) {
    return value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min();
}

}  // namespace server
