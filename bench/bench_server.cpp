// Enciphered "saveData" of a 4 KB slot from 32 concurrent keep-alive clients
// against the same server's plain echo of 4 KB, side by side: each round runs
// an echo burst and then a save burst on one server, so both see the same
// machine load. Reports throughput, p50 and p99 latency of each and the ratio
// of the throughputs, for full and for normal sync.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/crypto/CryptoPlugin.h"
#include "server/core/GameServer.h"

namespace {

// Starts a game server inside this process on a fresh database and drives it with pairs of bursts,
// each from 32 client threads. The benchmark function builds the server, then in each round calls
// the burst runner twice, first with the echo exchange and then with the save exchange. Keys,
// player ids and request times are kept there by client number, so they outlast the connections,
// which are rebuilt for each burst. The burst runner's prepare step signs a client in before its
// first save. The ratios wait in a global map until main prints them.
constexpr int kClients = 32;
constexpr const char* kNonce = "BenchNonceLetters";
constexpr const char* kSecret = "benchmark signing secret";

// Holds the ratio of save to echo throughput, not a rate, under "save-FULL" and "save-NORMAL". A
// repeated run of the same setting replaces its value.
std::map<std::string, double> gThroughput;

// Ties one running server to the folder of its database. The constructor either ends with a
// started server or aborts the process, so the code that uses game does not test it for null.
struct BenchServer {
    explicit BenchServer(const std::string& synchronous) {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("bench-server-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        server::ServerSettings s;
        // Port 0 lets the system pick a free port; the bursts ask game->Port() for the real one
        // after Start.
        s.port = 0;
        s.databasePath = dir / "bench.db";
        s.sqliteSynchronous = synchronous;
        s.keyRequestNonce = kNonce;
        s.signingSecret = kSecret;
        s.switches = server::DefaultSwitches();
        s.workerThreads = 64;
        // Every client of the benchmark comes from the loopback address.
        s.connectionsPerAddress = 1024;
        s.benchEcho = true;
        s.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
        std::string error;
        game = server::MakeSqliteGameServer(s, error);
        if (!game || !game->Start(error)) {
            std::fprintf(stderr, "bench server: %s\n", error.c_str());
            std::abort();
        }
    }
    ~BenchServer() {
        // The server is stopped and destroyed before the folder is removed, because its database
        // file lies inside that folder.
        game->Stop();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<server::GameServer> game;
};

struct Burst {
    // Wall time of the whole burst, not the sum of the latencies, which overlap because the
    // clients run in parallel.
    double seconds = 0;
    std::vector<double> latenciesUs;
};

// Runs `perClient` exchanges on each of 32 threads at once.
Burst RunBurst(int perClient, const std::function<void(int client, httplib::Client&)>& prepare,
               const std::function<bool(int client, httplib::Client&)>& exchange, int port) {
    // Connections are new for each burst and close on return. prepare runs here for one client
    // after another on the calling thread, so whatever it writes is complete before a client
    // thread reads it.
    std::vector<std::unique_ptr<httplib::Client>> connections;
    for (int c = 0; c < kClients; ++c) {
        connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        connections.back()->set_keep_alive(true);
        // As libcurl does for the game client; without it every request waits
        // out the peer's delayed acknowledgement.
        connections.back()->set_tcp_nodelay(true);
        prepare(c, *connections.back());
    }
    std::vector<std::vector<double>> latencies(kClients);
    // Start gate: each thread counts itself in and then spins on go, so the cost of creating
    // threads stays out of the measured time and the clients begin together.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop goes on changing it. The other captures are
        // references, which stay valid since the threads are joined before the function returns.
        // Each thread writes only its own latency list, so no lock is needed.
        threads.emplace_back([&, c] {
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < perClient; ++i) {
                const auto start = std::chrono::steady_clock::now();
                // The latency covers everything exchange does. For a save that includes building
                // the text, enciphering it and opening the answer. One failure aborts the whole
                // process, so a figure never mixes good and failed requests.
                if (!exchange(c, *connections[static_cast<std::size_t>(c)])) {
                    std::fprintf(stderr, "exchange %d of client %d failed\n", i, c);
                    std::abort();
                }
                latencies[static_cast<std::size_t>(c)].push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
        });
    }
    while (ready < kClients) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (std::thread& t : threads) t.join();
    Burst burst;
    // Read after the last join, so the slowest client sets the length of the burst.
    burst.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& l : latencies) burst.latenciesUs.insert(burst.latenciesUs.end(), l.begin(), l.end());
    return burst;
}

// Exactly 4096 bytes: the 16-byte opening plus 178 pieces of 23 bytes makes 4110, which is cut to
// 4094 before the two closing characters are added.
const std::string kSlotText = [] {
    std::string text = "{\"collectList\":[";
    while (text.size() < 4096 - 2) text += "{\"storyId\":1,\"count\":2}";
    text.resize(4096 - 2);
    return text + "]}";
}();

struct Figures {
    std::vector<double> latenciesUs;
    double seconds = 0;
    // Adds up samples and wall times over the rounds, so Rps() is all requests over all burst time
    // rather than a mean of the rounds' rates.
    void Add(Burst& burst) {
        latenciesUs.insert(latenciesUs.end(), burst.latenciesUs.begin(), burst.latenciesUs.end());
        seconds += burst.seconds;
    }
    double Rps() const { return static_cast<double>(latenciesUs.size()) / seconds; }
    // Sorts in place, then picks by rank, rounding down. With 28800 samples, q = 0.99 gives 0.99 *
    // 28799 = 28511.01, so index 28511. It needs at least one sample.
    double At(double q) {
        std::sort(latenciesUs.begin(), latenciesUs.end());
        return latenciesUs[static_cast<std::size_t>(q * static_cast<double>(latenciesUs.size() - 1))];
    }
};

void BM_SaveDataAgainstEcho4K(benchmark::State& state) {
    const int perClient = static_cast<int>(state.range(0));
    const std::string synchronous = state.range(1) == 0 ? "FULL" : "NORMAL";
    BenchServer bench(synchronous);
    engine::crypto::Configure({kSecret});
    std::vector<engine::crypto::CipherKey> keys(kClients);
    // 0 means not signed in yet; prepare tests this, so only a client's first burst pays for the
    // sign-in.
    std::vector<std::int32_t> uids(kClients);
    // The client's clock in ticks: every save of a slot is later than the last.
    std::vector<std::int64_t> reqTimes(kClients, 638400000000000000LL);
    const httplib::Headers headers{{"appver", "1.0.0"}, {"channel", "0"}, {"language", "1"}};
    const std::string echoBody(4096, 'e');
    // Escaped once: the client's own writing is not what is measured.
    const std::string slotJson = nlohmann::json(kSlotText).dump();

    // Each client takes a key and signs in once, outside the timing.
    auto prepare = [&](int c, httplib::Client& http) {
        if (uids[static_cast<std::size_t>(c)] != 0) return;
        // The same text goes into the signature and into the request body; two separate readings
        // of the clock could differ.
        const std::string stamp = std::to_string(std::time(nullptr));
        char sign[engine::crypto::kSignCapacity];
        engine::crypto::getSign(sign, kNonce, stamp.c_str(), engine::crypto::kSignCapacity);
        const auto keyReply = http.Post("/getCipher",
                                        std::string("{\"nonce\":\"") + kNonce + "\",\"timestamp\":" + stamp +
                                            ",\"sign\":\"" + sign + "\"}",
                                        "application/json");
        const auto hex = nlohmann::json::parse(keyReply->body)["cipher"].get<std::string>();
        const auto bytes = *engine::crypto::FromHex(hex);
        std::copy(bytes.begin(), bytes.end(), keys[static_cast<std::size_t>(c)].begin());
        const std::string device = "bench-device-" + std::to_string(c);
        // The account name carries the client number, so the 32 clients become 32 separate
        // players.
        const std::string auth = "{\"logintype\":2,\"openid\":\"\",\"auth_code\":\"\",\"account\":\"" + device +
                                 "\",\"password\":\"guest secret of " + device + "\",\"channel\":0,\"imei\":\"" +
                                 device + "\"}";
        const auto reply = http.Post("/channelAuth", headers,
                                     *engine::crypto::SealRequestText(keys[static_cast<std::size_t>(c)], auth),
                                     "application/octet-stream");
        const auto answer = nlohmann::json::parse(
            *engine::crypto::OpenAnswerText(keys[static_cast<std::size_t>(c)], reply->body));
        uids[static_cast<std::size_t>(c)] = answer["uid"].get<std::int32_t>();
    };
    auto save = [&](int c, httplib::Client& http) {
        const auto& key = keys[static_cast<std::size_t>(c)];
        // slotJson already has its quotes and escapes, so it is inserted as it stands. The time is
        // incremented before use, so a client's first save carries the starting value plus one.
        const std::string text = "{\"uid\":" + std::to_string(uids[static_cast<std::size_t>(c)]) +
                                 ",\"imei\":\"bench-device-" + std::to_string(c) + "\",\"type\":5,\"data\":" +
                                 slotJson +
                                 ",\"req_time\":" + std::to_string(++reqTimes[static_cast<std::size_t>(c)]) + "}";
        const auto result = http.Post("/saveData", headers, *engine::crypto::SealRequestText(key, text),
                                      "application/octet-stream");
        // A missing reply, another status, an answer that cannot be opened or any text but the
        // exact success answer counts as a failure.
        if (!result || result->status != 200) return false;
        const auto answer = engine::crypto::OpenAnswerText(key, result->body);
        return answer && *answer == "{\"result\":0}";
    };
    auto echo = [&](int, httplib::Client& http) {
        const auto result = http.Post("/echo", echoBody, "application/octet-stream");
        // Compares only the length of the echoed body, which keeps the client's own work in the
        // baseline small.
        return result && result->status == 200 && result->body.size() == echoBody.size();
    };

    Figures echoes;
    Figures saves;
    for (auto _ : state) {
        Burst echoBurst = RunBurst(perClient, prepare, echo, bench.game->Port());
        Burst saveBurst = RunBurst(perClient, prepare, save, bench.game->Port());
        // Manual timing reports just this sum, which leaves out connecting and signing in.
        state.SetIterationTime(echoBurst.seconds + saveBurst.seconds);
        echoes.Add(echoBurst);
        saves.Add(saveBurst);
    }
    state.counters["echo_req_per_s"] = echoes.Rps();
    state.counters["echo_p99_us"] = echoes.At(0.99);
    state.counters["save_req_per_s"] = saves.Rps();
    state.counters["save_p50_us"] = saves.At(0.50);
    state.counters["save_p99_us"] = saves.At(0.99);
    // Both sides send the same number of requests, so this equals echo time over save time: 1 s of
    // echoes against 2.5 s of saves gives 0.4.
    state.counters["ratio"] = saves.Rps() / echoes.Rps();
    gThroughput["save-" + synchronous] = saves.Rps() / echoes.Rps();
}

// The second argument picks the sync mode, 0 for FULL and 1 for NORMAL. Each setting sends 300 *
// 32 * 3 = 28800 requests of each kind.
BENCHMARK(BM_SaveDataAgainstEcho4K)
    ->Args({300, 0})
    ->Args({300, 1})
    ->ArgNames({"per_client", "normal_sync"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::LogSink::SetMuted(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, ratio] : gThroughput) {
        std::printf("%s / echo throughput ratio: %.3f\n", name.c_str(), ratio);
    }
    return 0;
}
