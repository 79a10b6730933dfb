// Game actions against the server from 32 concurrent clients: "makeWood"
// (a carving order: price from the tables, wood and item change with their
// ledger rows, slot 0 and the kept answer, one transaction) and "watchAd"
// (a wood reward with the day's counters), next to "saveData" of a 4 KB slot
// on the same server: throughput, p50 and p99 latency.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/crypto/CryptoPlugin.h"
#include "server/core/GameServer.h"
#include "server/storage/SqliteStorage.h"

namespace {

namespace fs = std::filesystem;

// This sizes the players, connections, latency lists and threads alike, and the start gate in
// RunBurst waits for exactly this many threads.
constexpr int kClients = 32;
constexpr const char* kNonce = "BenchNonceLetters";
constexpr const char* kSecret = "benchmark signing secret";

// The shipped tables with advertisement limits that a benchmark never reaches.
fs::path BenchTables(const fs::path& dir) {
    // The tables are copied into the benchmark's own folder, so the edit below leaves the source
    // assets untouched and the copy goes away with the folder.
    const fs::path tables = dir / "tables";
    fs::copy(fs::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table", tables);
    nlohmann::json ads;
    std::ifstream(tables / "AdsTable.json") >> ads;
    for (auto& row : ads["TableData"]) row["chanceLimit"] = 100000000;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the folder is handed to the server.
    std::ofstream(tables / "AdsTable.json") << ads.dump();
    return tables;
}

struct Player {
    engine::crypto::CipherKey key{};
    // Zero marks a player who has not signed in yet; RunBurst tests for it.
    std::int32_t uid = 0;
    std::string device;
};

struct BenchServer {
    explicit BenchServer(const std::string& synchronous) {
        std::random_device random;
        dir = fs::temp_directory_path() / ("bench-game-" + std::to_string(random()));
        fs::create_directories(dir);
        // No fixed port is asked for. Clients connect to the one game->Port() reports after the
        // start.
        settings.port = 0;
        settings.databasePath = dir / "bench.db";
        settings.sqliteSynchronous = synchronous;
        settings.keyRequestNonce = kNonce;
        settings.signingSecret = kSecret;
        settings.switches = server::DefaultSwitches();
        settings.workerThreads = 64;
        settings.rules.tablesFolder = BenchTables(dir);
        std::string error;
        game = server::MakeSqliteGameServer(settings, error);
        // The start is tried only when the server could be made, and both steps report through the
        // same error text. Without a server there is nothing to measure, so the process ends.
        if (!game || !game->Start(error)) {
            std::fprintf(stderr, "bench server: %s\n", error.c_str());
            std::abort();
        }
        // The clients live in this process too, and getSign in SignIn needs the same secret the
        // server was given.
        engine::crypto::Configure({kSecret});
    }
    ~BenchServer() {
        // The server is stopped and destroyed before its folder is deleted, because its database
        // file lies in there.
        game->Stop();
        game.reset();
        fs::remove_all(dir);
    }

    // A key and a guest sign-in per client, and wood for every order.
    void SignIn(httplib::Client& http, Player& player, int c) {
        // The same stamp goes into the signature and into the request body; the two have to agree
        // for the signature to match.
        const std::string stamp = std::to_string(std::time(nullptr));
        char sign[engine::crypto::kSignCapacity];
        engine::crypto::getSign(sign, kNonce, stamp.c_str(), engine::crypto::kSignCapacity);
        const auto keyReply = http.Post("/getCipher",
                                        std::string("{\"nonce\":\"") + kNonce + "\",\"timestamp\":" + stamp +
                                            ",\"sign\":\"" + sign + "\"}",
                                        "application/json");
        // The key arrives as hex text and is decoded into the player's key, which seals and opens
        // every later exchange of that player. That is why this step comes before channelAuth.
        const auto bytes = *engine::crypto::FromHex(nlohmann::json::parse(keyReply->body)["cipher"].get<std::string>());
        std::copy(bytes.begin(), bytes.end(), player.key.begin());
        // The client's number makes the device name unique, so the clients sign in as separate
        // guests and do not share one account.
        player.device = "bench-device-" + std::to_string(c);
        const std::string auth = "{\"logintype\":2,\"openid\":\"\",\"auth_code\":\"\",\"account\":\"" + player.device +
                                 "\",\"password\":\"" + player.device + "-guest-secret\",\"channel\":0,\"imei\":\"" +
                                 player.device + "\"}";
        const auto answer = Exchange(http, player, "channelAuth", auth);
        player.uid = nlohmann::json::parse(answer)["uid"].get<std::int32_t>();
        // The wood is written straight into the server's database file through a second storage
        // object, not through a request. It needs the uid from the answer above, so it comes last.
        server::SqliteStorage store(settings.databasePath, "NORMAL");
        server::GameChange change;
        change.uid = player.uid;
        change.now = std::time(nullptr);
        change.reason = "bench";
        change.woodDelta = 1000000000;
        store.CommitGameChange(change);
    }

    // Seals the text with the player's key, posts it and opens the answer with the same key. A
    // failed connection, a status other than 200 or an answer that does not open all give an empty
    // string, which Succeeded counts as a failure.
    static std::string Exchange(httplib::Client& http, const Player& player, const std::string& endpoint,
                                const std::string& text) {
        static const httplib::Headers headers{{"appver", "1.0.0"}, {"channel", "0"}, {"language", "1"}};
        const auto result = http.Post("/" + endpoint, headers, *engine::crypto::SealRequestText(player.key, text),
                                      "application/octet-stream");
        if (!result || result->status != 200) return {};
        return engine::crypto::OpenAnswerText(player.key, result->body).value_or("");
    }

    fs::path dir;
    server::ServerSettings settings;
    std::unique_ptr<server::GameServer> game;
};

// seconds is the wall time of the whole burst, from which throughput follows; the latencies are
// per request, in microseconds, from all clients together.
struct Burst {
    double seconds = 0;
    std::vector<double> latenciesUs;
};

// Connects and signs in first, then releases all client threads at once and times only their
// exchanges. Each client sends perClient requests one after another on its own connection, so at
// most kClients requests are in flight.
Burst RunBurst(BenchServer& bench, std::vector<Player>& players, int perClient,
               const std::function<bool(int client, int i, httplib::Client&, const Player&)>& exchange) {
    std::vector<std::unique_ptr<httplib::Client>> connections;
    for (int c = 0; c < kClients; ++c) {
        connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", bench.game->Port()));
        connections.back()->set_keep_alive(true);
        // Without this, small packets could be held back to be merged, and that wait would show up
        // in the latencies.
        connections.back()->set_tcp_nodelay(true);
        // The players outlive a single burst, so only the first burst signs them in; later ones
        // just open new connections.
        if (players[static_cast<std::size_t>(c)].uid == 0) {
            bench.SignIn(*connections.back(), players[static_cast<std::size_t>(c)], c);
        }
    }
    // One list per client, so the threads record their times without a lock.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, c] {
            // Each thread reports in and then spins until go is set. This keeps thread creation
            // out of the measured time and makes the clients start together.
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < perClient; ++i) {
                const auto start = std::chrono::steady_clock::now();
                // A failed exchange ends the process, so a quick refusal can never pass as a good
                // latency.
                if (!exchange(c, i, *connections[static_cast<std::size_t>(c)], players[static_cast<std::size_t>(c)])) {
                    std::fprintf(stderr, "exchange %d of client %d failed\n", i, c);
                    std::abort();
                }
                latencies[static_cast<std::size_t>(c)].push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
        });
    }
    while (ready < kClients) std::this_thread::yield();
    // Taken before the gate opens, so no request can start outside the measured span.
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (std::thread& t : threads) t.join();
    Burst burst;
    burst.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& l : latencies) burst.latenciesUs.insert(burst.latenciesUs.end(), l.begin(), l.end());
    return burst;
}

// Parsing without exceptions turns unreadable or empty text into a discarded value, which is not
// an object, so the result is false. A missing result member reads as -1 and fails too.
bool Succeeded(const std::string& answer) {
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    return parsed.is_object() && parsed.value("result", -1) == 0;
}

// Filled past 4094 characters, cut to exactly 4094 and closed with two more, so the slot text is
// 4096 bytes long.
const std::string kSlotText = [] {
    std::string text = "{\"collectList\":[";
    while (text.size() < 4096 - 2) text += "{\"storyId\":1,\"count\":2}";
    text.resize(4096 - 2);
    return text + "]}";
}();

// The object is left open on purpose: callers append their own members and the closing brace. Uid
// 7 on bench-device-7 gives {"uid":7,"imei":"bench-device-7" and nothing after it.
std::string Head(const Player& p) {
    return "{\"uid\":" + std::to_string(p.uid) + ",\"imei\":\"" + p.device + "\"";
}

// Each request gets a time of its own, so that none is a repeat.
std::atomic<std::int64_t> gReqTime{638400000000000000};

using Exchange = std::function<bool(int, int, httplib::Client&, const Player&)>;

// saveData is a string that itself holds JSON, hence the doubled escapes. The atomic increment
// gives concurrent clients different request times.
const Exchange kMakeWood = [](int, int, httplib::Client& http, const Player& p) {
    const std::string text = Head(p) +
                             ",\"woodTypeId\":101,\"perfumeId\":201,\"decorationId\":-1,"
                             "\"saveData\":\"{\\\"OMState\\\":0}\",\"req_time\":" +
                             std::to_string(++gReqTime) + "}";
    return Succeeded(BenchServer::Exchange(http, p, "makeWood", text));
};

const Exchange kWatchAd = [](int, int, httplib::Client& http, const Player& p) {
    return Succeeded(BenchServer::Exchange(http, p, "watchAd", Head(p) + ",\"ad_id\":5}"));
};

const Exchange kSaveData = [](int, int, httplib::Client& http, const Player& p) {
    // Dumping the slot text as a JSON string adds the quotes and escapes those inside, so the
    // request is larger than the 4096 bytes of the slot.
    const std::string text = Head(p) + ",\"type\":5,\"data\":" + nlohmann::json(kSlotText).dump() +
                             ",\"req_time\":" + std::to_string(++gReqTime) + "}";
    return Succeeded(BenchServer::Exchange(http, p, "saveData", text));
};

// The first argument is the number of requests per client, the second the SQLite mode: 0 runs
// FULL, 1 runs NORMAL. Each run gets a server and players of its own, and latencies from all
// iterations are pooled before the percentiles are taken.
void BM_GameAction(benchmark::State& state, const Exchange& exchange) {
    BenchServer bench(state.range(1) == 0 ? "FULL" : "NORMAL");
    std::vector<Player> players(kClients);
    std::vector<double> all;
    double seconds = 0;
    for (auto _ : state) {
        Burst burst = RunBurst(bench, players, static_cast<int>(state.range(0)), exchange);
        // Only the burst counts as iteration time; connecting and signing in do not.
        state.SetIterationTime(burst.seconds);
        seconds += burst.seconds;
        all.insert(all.end(), burst.latenciesUs.begin(), burst.latenciesUs.end());
    }
    std::sort(all.begin(), all.end());
    // Takes the sorted value at the truncated position. Three iterations of 32 * 200 requests give
    // 19,200 values, so p99 reads index 0.99 * 19,199 = 19,007.
    const auto at = [&](double q) { return all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))]; };
    state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

// UseManualTime makes the library take the time RunBurst measured. The iteration count is fixed,
// so every case sends the same number of requests.
BENCHMARK_CAPTURE(BM_GameAction, makeWood, kMakeWood)
    ->Args({200, 0})
    ->Args({200, 1})
    ->ArgNames({"per_client", "normal_sync"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameAction, watchAd, kWatchAd)
    ->Args({200, 0})
    ->Args({200, 1})
    ->ArgNames({"per_client", "normal_sync"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameAction, saveData4K, kSaveData)
    ->Args({200, 0})
    ->Args({200, 1})
    ->ArgNames({"per_client", "normal_sync"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using the library's main macro, so that logging is muted before any
// benchmark starts.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::LogSink::SetMuted(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
