/*
 * Gives the game tests a server with small, known amounts and turns game actions into short calls.
 * Act is the common path for requests: it extends the player's base request and sends it, and the
 * helpers that save, read or craft build on it. Grant goes around the protocol and commits
 * straight to the database through the connection that Store opens.
 */
#include "GameFixture.h"

#include "StorageKind.h"

namespace servertest {

void GameFixture::Configure(server::ServerSettings& settings) {
    // The rules' tests move the server's clock by days; their sessions must outlive that.
    settings.sessionIdleSeconds = 30 * 86400;
    server::RuleSettings& r = settings.rules;
    r.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/server/fixtures/tables";
    // With no offset the local day starts at UTC midnight, which is where kMidnight lies:
    // 1767225600 is exactly 20454 days of 86400 seconds.
    r.utcOffsetMinutes = 0;
    r.chopsPerRefill = kFixtureChops;
    r.chopRefillSeconds = kFixtureRefillSeconds;
    r.woodInBand = 10;
    r.woodBelowBand = 4;
    r.woodAboveBand = 6;
    r.mateWoodEverySeconds = kFixtureMateEvery;
    r.mateWoodEach = kFixtureMateEach;
    r.mateWoodMax = kFixtureMateMax;
    r.monthlyCardDays = kFixtureCardDays;
    r.monthlyCardDailyWood = kFixtureCardWood;
}

void GameFixture::SetUp() {
    ServerFixture::SetUp();
    // A skip inside the base SetUp returns from that function only, so without this check the rest
    // would run for a skipped test.
    if (IsSkipped()) return;
    // An hour into the day, so that tests can step to the next midnight.
    SetNow(kMidnight + 3600);
}

nlohmann::json GameFixture::Act(ProtocolClient& client, const std::string& endpoint,
                                const nlohmann::ordered_json& keys) {
    nlohmann::ordered_json request = PlayerRequest(client);
    // Assignment replaces a key the base request already has and appends a new one, so a test can
    // also override "uid".
    for (const auto& [key, value] : keys.items()) request[key] = value;
    return client.Call(endpoint, request);
}

nlohmann::json GameFixture::Data(ProtocolClient& client) { return Act(client, "reqData", {{"type", -1}}); }

// Asks the server on each call, so the amount is current; an answer without "wood" makes get
// throw.
int GameFixture::Wood(ProtocolClient& client) { return Data(client)["wood"].get<int>(); }

std::map<int, int> GameFixture::Bag(ProtocolClient& client) {
    std::map<int, int> bag;
    const nlohmann::json data = Data(client);
    for (const auto& entry : data["itemList"]) bag[entry["itemid"].get<int>()] = entry["num"].get<int>();
    return bag;
}

void GameFixture::SaveSlot(ProtocolClient& client, int slot, const std::string& text) {
    const nlohmann::json answer = Act(client, "saveData", {{"type", slot}, {"data", text}, {"req_time", NextReqTime()}});
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(0, answer["result"]) << answer.dump();
}

void GameFixture::OfferGoods(ProtocolClient& client, std::initializer_list<int> goods, int calendarSlot) {
    nlohmann::json list = nlohmann::json::array();
    for (const int id : goods) list.push_back({{"goodsItemId", id}, {"count", 1}, {"state", 0}});
    const nlohmann::json visitor = {{"totalDayIndex", calendarSlot}, {"exsit", 1}, {"type", 1},
                                    {"AnimType", 0},              {"goodsList", list}, {"exp", 0}};
    // The visitor is saved as JSON text in slot 3. A later offer replaces the whole text, so goods
    // from an earlier one do not remain in it.
    SaveSlot(client, 3, visitor.dump());
}

nlohmann::json GameFixture::MakeWood(ProtocolClient& client, int blank, int scent, int item,
                                     std::int64_t reqTime, const std::string& state) {
    return Act(client, "makeWood",
               {{"woodTypeId", blank}, {"perfumeId", scent}, {"decorationId", item}, {"saveData", state},
                {"req_time", reqTime}});
}

void GameFixture::Grant(ProtocolClient& client, int wood, std::vector<server::ItemDelta> items) {
    server::GameChange change;
    change.uid = client.uid;
    // Stamped with the fixture's clock, not the system's, to stay in line with the time the tests
    // set.
    change.now = Now();
    change.reason = "test grant";
    change.woodDelta = wood;
    change.items = std::move(items);
    ASSERT_EQ(server::ChangeOutcome::Applied, Store().CommitGameChange(change).outcome);
}

server::Storage& GameFixture::Store() {
    // Opened at the first call and kept for later ones; a test that needs no direct access opens
    // no second connection.
    if (!store_) store_ = OpenStorage(settings_);
    return *store_;
}

}  // namespace servertest
