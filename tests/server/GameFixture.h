#pragma once
// A server on the small table set of fixtures/tables with rules chosen so
// that every amount in a test tells where it came from, the clock at a known
// local midnight, and helpers for the game actions.
#include <map>
#include <memory>
#include <string>

#include "ServerFixture.h"
#include "server/storage/Storage.h"

namespace servertest {

// Amounts of the fixture tables and rules.
inline constexpr int kFixtureStartingWood = 100;
inline constexpr int kFixtureMatePrice = 80;
inline constexpr int kFixtureChops = 2;
inline constexpr int kFixtureRefillSeconds = 600;
inline constexpr int kFixtureMateEvery = 100;
inline constexpr int kFixtureMateEach = 3;
inline constexpr int kFixtureMateMax = 9;
inline constexpr int kFixtureCardDays = 3;
inline constexpr int kFixtureCardWood = 15;

class GameFixture : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override;
    void SetUp() override;

    // The player's request with the given keys added after "uid" and "imei".
    nlohmann::json Act(ProtocolClient& client, const std::string& endpoint,
                       const nlohmann::ordered_json& keys = nlohmann::ordered_json::object());
    nlohmann::json Data(ProtocolClient& client);
    int Wood(ProtocolClient& client);
    // The bag as {itemid: num}.
    std::map<int, int> Bag(ProtocolClient& client);
    void SaveSlot(ProtocolClient& client, int slot, const std::string& text);
    // The client's clock for "req_time": every request later than the last.
    std::int64_t NextReqTime() { return ++saveTicks_; }
    // The merchant in the yard offering the goods, all for sale.
    void OfferGoods(ProtocolClient& client, std::initializer_list<int> goods, int calendarSlot = 17);
    nlohmann::json MakeWood(ProtocolClient& client, int blank, int scent, int item, std::int64_t reqTime,
                            const std::string& state = R"({"OMState":1})");

    // Wood and items given to the player outside any game action.
    void Grant(ProtocolClient& client, int wood, std::vector<server::ItemDelta> items = {});

    // A second connection to the server's database, for what only an
    // operator or a purchase does.
    server::Storage& Store();

    std::unique_ptr<server::Storage> store_;
    // Every save gets a later client time than the one before.
    std::int64_t saveTicks_ = 638400000000000000;
};

// Seconds of the first local midnight after a fixed day.
inline constexpr std::int64_t kMidnight = 1767225600;  // 2026-01-01 00:00 UTC

}  // namespace servertest
