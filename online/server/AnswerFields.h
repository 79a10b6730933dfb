#pragma once
// Reads the members of one game-action answer, each checked for presence,
// type and range, before the handler changes anything: the first failure
// is logged and marks the whole answer unusable, so that an answer is
// applied whole or not at all.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Attachment.h"
#include "engine/json/JsonValue.h"

class AnswerFields {
public:
    static constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

    AnswerFields(const engine::json::JsonValue& answer, std::string_view endpoint)
        : answer_(answer), endpoint_(endpoint) {}

    // A member the answer must hold.
    std::optional<std::int32_t> Require(std::string_view key, std::int32_t min = 0, std::int32_t max = kMaxInt);
    // A member the answer may lack; when present it is checked like Require.
    std::optional<std::int32_t> Optional(std::string_view key, std::int32_t min = 0, std::int32_t max = kMaxInt);
    // A list of items: every entry a known-looking item (id above 0) with a
    // count of 0 or more.
    std::optional<std::vector<Attachment>> Items(std::string_view key = "itemList");
    // The server's copy of the state record: nothing when absent or empty,
    // else the text, which must read as a state record.
    std::optional<std::string> SaveData();

    bool Ok() const { return ok_; }
    std::string_view Endpoint() const { return endpoint_; }
    const engine::json::JsonValue& Answer() const { return answer_; }

    // Marks the answer unusable, logging the member that failed.
    void Fail(std::string_view key);

private:
    std::optional<std::int32_t> Read(std::string_view key, std::int32_t min, std::int32_t max);

    const engine::json::JsonValue& answer_;
    std::string_view endpoint_;
    bool ok_ = true;
};

// True when every element of the list is an object holding every key.
bool EveryEntryHolds(const engine::json::JsonValue& list, std::initializer_list<std::string_view> keys);

// Items whose entries are sound: an id above 0 and a count of 0 or more.
bool AreSoundItems(const std::vector<Attachment>& items);
