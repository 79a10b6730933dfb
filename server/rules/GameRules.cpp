/*
 * Gives the game actions their tables and a player's state at a given time. The constructor keeps
 * either the tables or the text of the error, which Tables() then throws at each call. StateAt
 * brings the state up to date in memory only, so an action that builds on it has to store the
 * result itself.
 */
#include "server/rules/GameRules.h"

#include "engine/base/LogSink.h"
#include "server/ads/AdRules.h"
#include "server/realname/PlayerActivity.h"
#include "server/storage/StorageError.h"
#include "server/wood/ChopRules.h"

namespace server {

std::shared_ptr<const GameTables> TablesOf(const ServerSettings& settings) {
    if (settings.rules.tablesFolder.empty()) throw StorageError("game tables unavailable: no tables folder is set");
    std::string error;
    std::shared_ptr<const GameTables> tables = SharedGameTables(settings.rules.tablesFolder, error);
    if (!tables) throw StorageError("game tables unavailable: " + error);
    return tables;
}

std::int32_t StartingWood(const ServerSettings& settings) {
    return TablesOf(settings)->Constant(kConstStartingWood);
}

GameRules::GameRules(ServerContext& context)
    : context_(context), calendar_(context.settings.rules.utcOffsetMinutes) {
    // Kept instead of thrown, so that the object is still built and StateAt, which needs no
    // tables, goes on working.
    try {
        tables_ = TablesOf(context.settings);
    } catch (const StorageError& e) {
        tablesError_ = e.what();
        engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] ") + e.what());
    }
}

const GameTables& GameRules::Tables() const {
    if (!tables_) throw StorageError(tablesError_);
    return *tables_;
}

GameState GameRules::StateAt(std::int32_t uid, std::int64_t now) const {
    std::optional<GameState> stored = context_.storage.LoadGameState(uid);
    GameState state = stored ? *stored : NewPlayerState(Settings(), Day(now));
    RefillChops(Settings(), state, now);
    StartAdDay(state, Day(now));
    return state;
}

PlayerGame LoadPlayerGame(const GameRules& rules, std::int32_t uid, std::int64_t now) {
    PlayerGame game;
    // Loaded first: a uid without a player row throws here, before StateAt could make up a new
    // player's state for it.
    game.player = LoadPlayer(rules.Context(), uid);
    game.state = rules.StateAt(uid, now);
    return game;
}

}  // namespace server
