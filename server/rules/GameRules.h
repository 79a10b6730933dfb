#pragma once
// What every game action works with: the server's context, its rule
// settings and tables, the server's day, and the player's stored state
// brought up to the present (chops refilled, the day's advertisements reset).
#include <cstdint>
#include <memory>

#include "server/core/ServerContext.h"
#include "server/realname/LocalCalendar.h"
#include "server/tables/GameTables.h"

namespace server {

// The tables named by the settings; throws StorageError when they cannot be
// read, so that a game action is refused as a failure of the server.
std::shared_ptr<const GameTables> TablesOf(const ServerSettings& settings);

// Wood of a new player: constant 1019 of the tables.
std::int32_t StartingWood(const ServerSettings& settings);

class GameRules {
public:
    // Reads the tables once; when they cannot be read every action that
    // needs them is refused with the reason.
    explicit GameRules(ServerContext& context);

    ServerContext& Context() const { return context_; }
    Storage& Store() const { return context_.storage; }
    const RuleSettings& Settings() const { return context_.settings.rules; }
    const GameTables& Tables() const;
    // The server's local day number of a time.
    std::int32_t Day(std::int64_t now) const { return calendar_.Day(now); }

    // The stored state, or a new player's, as it stands at `now`.
    GameState StateAt(std::int32_t uid, std::int64_t now) const;

private:
    ServerContext& context_;
    LocalCalendar calendar_;
    std::shared_ptr<const GameTables> tables_;
    std::string tablesError_;
};

// A game action's player: the record, the bag and the state at `now`.
struct PlayerGame {
    PlayerRecord player;
    GameState state;
};

PlayerGame LoadPlayerGame(const GameRules& rules, std::int32_t uid, std::int64_t now);

}  // namespace server
