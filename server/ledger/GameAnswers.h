#pragma once
// Shapes shared by the game actions' answers and the commit of a change.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "server/storage/GameRecords.h"
#include "server/storage/Storage.h"

namespace server {

// {"itemid":N,"num":N} per entry, as the client reads its bag.
nlohmann::ordered_json ItemListJson(const std::vector<ItemRecord>& items);

// A refusal with the endpoint named in the log.
nlohmann::ordered_json RefuseAction(std::string_view endpoint, int code, std::string_view reason);

// The refusal for a change the store would not apply.
nlohmann::ordered_json RefuseChange(std::string_view endpoint, ChangeOutcome outcome);

// Commits the change; the result when applied, the refusal otherwise.
using Committed = std::variant<ChangeResult, nlohmann::ordered_json>;
Committed Commit(Storage& storage, std::string_view endpoint, const GameChange& change);

}  // namespace server
