// Enciphered "saveData" of a 4 KB slot from 32 concurrent keep-alive clients,
// each its own player, for a fixed number of requests, against the real
// game-server program: one process on the SQLite file, one on a PostgreSQL
// database, and two processes on one PostgreSQL database with every client's
// requests spread over both in turn (as a balancer without stickiness would).
// Prints throughput, p50 and p99 side by side, the PostgreSQL ones with the
// default pool of connections and with a larger one. The PostgreSQL
// cluster is started by scripts/pg-cluster in a temporary folder.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/crypto/CryptoPlugin.h"
#include "server/storage/PostgresConnection.h"

namespace {

// Measures saves against separately started server programs, one storage setup at a time. For each
// setup the benchmark function makes a folder, asks the shared cluster for a new database if one
// is needed, writes a config file and starts the processes. Then the clients sign in one by one
// and save in parallel. Port 0 or an empty result carries a failure back up, and the setup is then
// skipped rather than reported. Servers must stop before their folder goes, and the cluster
// outlives them all because it is a static object. main prints the collected rows as one table.
constexpr int kClients = 32;
// Gives 32 * 400 = 12800 samples for each setup.
constexpr int kSavesPerClient = 400;
constexpr const char* kNonce = "BenchNonceLetters";
constexpr const char* kSecret = "benchmark signing secret";

std::filesystem::path MakeFolder(const std::string& prefix) {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a literal. It creates the folder for its owner alone, and the call below then adds
    // passage for others.
    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "/tmp/%s-XXXXXX", prefix.c_str());
    if (!mkdtemp(pattern)) std::abort();
    // The cluster's own user must reach its folder inside.
    std::filesystem::permissions(pattern, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_exec);
    return pattern;
}

// Returns what the script printed, with its error output merged in, so the same string is the
// result on success and the message on failure. status tells which: 0 is success, and -1 also
// covers a shell that could not be started.
std::string RunScript(const std::string& arguments, int& status) {
    const std::string command = "PG_CLUSTER_SOCKET_ONLY=1 " + std::string(WOODCARVER_SOURCE_DIR) +
                                "/scripts/pg-cluster " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        status = pclose(pipe);
    } else {
        status = -1;
    }
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// A cluster for the whole run, stopped at its end.
class Cluster {
public:
    // A failed start is printed and then cleared from url_. From there on an empty url_ means that
    // there is no cluster, and both the destructor and NewDatabase test for it.
    Cluster() : dir_(MakeFolder("bench-pg")) {
        int status = 0;
        url_ = RunScript("start " + (dir_ / "pg").string() + " 5432", status);
        if (status != 0) {
            std::fprintf(stderr, "no PostgreSQL cluster: %s\n", url_.c_str());
            url_.clear();
        }
    }
    ~Cluster() {
        int status = 0;
        if (!url_.empty()) RunScript("stop " + (dir_ / "pg").string(), status);
        // The error code form is used so that a failed removal does not throw out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A new database's connection string; empty without a cluster.
    std::string NewDatabase(const std::string& name) {
        if (url_.empty()) return {};
        server::PgConnection admin(url_);
        // Dropping first lets the same setup run again in one process and still begin with an
        // empty database.
        admin.Exec(("DROP DATABASE IF EXISTS " + name).c_str());
        admin.Exec(("CREATE DATABASE " + name).c_str());
        // Only the database name changes: for setup 1, "dbname=postgres" becomes "dbname=bench_1"
        // and the rest of the string is kept.
        return std::regex_replace(url_, std::regex("dbname=postgres"), "dbname=" + name);
    }

private:
    std::filesystem::path dir_;
    std::string url_;
};

// The game-server program on a free port; killed and reaped when it goes.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& config, const std::filesystem::path& database) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        // Read before the fork so the child has a value to compare with its parent's id.
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Asks the kernel to kill the child when the parent dies. That does not cover a parent
            // that died before this call, so the next line compares the parent's id and leaves if
            // it has changed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            // The server's error output becomes the pipe, which is where the parent looks for the
            // port.
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(GAME_SERVER_PROGRAM, GAME_SERVER_PROGRAM, "--config", config.c_str(), "--port", "0", "--db",
                  database.c_str(), static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit skips the static
            // destructors, which matters because the child holds a copy of the shared cluster
            // object and a normal exit would stop the parent's cluster.
            _exit(127);
        }
        // While the parent held a write end, reading would never report the end of the stream
        // after the server exits.
        close(fds[1]);
        const std::regex listening(R"(listening on http://[^:]+:(\d+)/)");
        std::string seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
            // Waits at most 200 ms at a time, so the 30 second deadline is still checked when the
            // server prints nothing.
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            // The stream ended or failed, so no port can follow; port_ stays 0 and the text seen
            // so far is printed below.
            if (n <= 0) break;
            // Text is collected over all reads because the line may arrive in pieces.
            seen.append(buffer, static_cast<std::size_t>(n));
            std::smatch match;
            if (std::regex_search(seen, match, listening)) port_ = std::stoi(match[1].str());
        }
        if (port_ == 0) std::fprintf(stderr, "the server did not start:\n%s\n", seen.c_str());
        const int fd = fds[0];
        // Keeps emptying the pipe for the server's whole life; a full pipe would block the server
        // as it writes its log. The thread gets a copy of the descriptor, since the array is gone
        // once the constructor returns, and it closes the pipe itself.
        drain_ = std::thread([fd] {
            char buffer[512];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            close(fd);
        });
    }
    ~ServerProcess() {
        // The test also keeps a failed fork away from kill, where -1 would signal every process
        // this user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        // Joined only after the server has been reaped: its exit closes the write end, and that is
        // what ends the thread's read loop.
        if (drain_.joinable()) drain_.join();
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    // 0 means the server never reported a port; the benchmark function checks for it before any
    // client connects.
    int port_ = 0;
    std::thread drain_;
};

// Cut to 4094 bytes before the closing pair, so the text is 4096 bytes whatever the length of the
// repeated piece.
const std::string kSlotText = [] {
    std::string text = "{\"collectList\":[";
    while (text.size() < 4096 - 2) text += "{\"storyId\":1,\"count\":2}";
    text.resize(4096 - 2);
    return text + "]}";
}();

struct Figures {
    double seconds = 0;
    std::vector<double> latenciesUs;
    double Rps() const { return static_cast<double>(latenciesUs.size()) / seconds; }
    // Sorts the samples and takes the rank rounded down: for 12800 samples the median is index
    // 6399 and p99 is index 12671. The list must not be empty.
    double At(double q) {
        std::sort(latenciesUs.begin(), latenciesUs.end());
        return latenciesUs[static_cast<std::size_t>(q * static_cast<double>(latenciesUs.size() - 1))];
    }
};

struct Client {
    // One connection for each server, in the order of the ports. The key and player id below are
    // shared by them all.
    std::vector<std::unique_ptr<httplib::Client>> connections;
    engine::crypto::CipherKey key{};
    std::int32_t uid = 0;
    std::int64_t reqTime = 638400000000000000LL;
};

const httplib::Headers kHeaders{{"appver", "1.0.0"}, {"channel", "0"}, {"language", "1"}};

// Takes a key from the first server and signs in once, outside the timing.
bool SignIn(Client& client, int index) {
    // Only the first server sees the sign-in. With two processes, the second must accept the same
    // key and player id from the storage they share.
    httplib::Client& http = *client.connections.front();
    const std::string stamp = std::to_string(std::time(nullptr));
    char sign[engine::crypto::kSignCapacity];
    engine::crypto::getSign(sign, kNonce, stamp.c_str(), engine::crypto::kSignCapacity);
    const auto keyReply = http.Post("/getCipher",
                                    std::string("{\"nonce\":\"") + kNonce + "\",\"timestamp\":" + stamp +
                                        ",\"sign\":\"" + sign + "\"}",
                                    "application/json");
    if (!keyReply || keyReply->status != 200) return false;
    const auto bytes = engine::crypto::FromHex(nlohmann::json::parse(keyReply->body)["cipher"].get<std::string>());
    // Checked before the copy, because the key has a fixed size and the copy writes as many bytes
    // as were decoded.
    if (!bytes || bytes->size() != client.key.size()) return false;
    std::copy(bytes->begin(), bytes->end(), client.key.begin());
    const std::string device = "bench-device-" + std::to_string(index);
    const std::string auth = "{\"logintype\":2,\"openid\":\"\",\"auth_code\":\"\",\"account\":\"" + device +
                             "\",\"password\":\"guest secret of " + device + "\",\"channel\":0,\"imei\":\"" + device +
                             "\"}";
    const auto reply =
        http.Post("/channelAuth", kHeaders, *engine::crypto::SealRequestText(client.key, auth), "application/octet-stream");
    if (!reply || reply->status != 200) return false;
    const auto answer = engine::crypto::OpenAnswerText(client.key, reply->body);
    if (!answer) return false;
    // An answer without a uid gives 0, which counts as a failed sign-in.
    client.uid = nlohmann::json::parse(*answer).value("uid", 0);
    return client.uid > 0;
}

// Every client sends its saves to the servers in turn. Nothing when a client
// could not sign in or a save failed.
std::optional<Figures> RunSaves(const std::vector<int>& ports) {
    std::vector<Client> clients(kClients);
    for (int c = 0; c < kClients; ++c) {
        for (int port : ports) {
            auto http = std::make_unique<httplib::Client>("127.0.0.1", port);
            http->set_keep_alive(true);
            // As libcurl does for the game client.
            http->set_tcp_nodelay(true);
            clients[static_cast<std::size_t>(c)].connections.push_back(std::move(http));
        }
        // Sign-ins run one after another before any thread exists, so the threads find finished
        // keys and ids.
        if (!SignIn(clients[static_cast<std::size_t>(c)], c)) {
            std::fprintf(stderr, "client %d did not sign in\n", c);
            return std::nullopt;
        }
    }
    // Escaped once: the client's own writing is not what is measured.
    const std::string slotJson = nlohmann::json(kSlotText).dump();
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            Client& client = clients[static_cast<std::size_t>(c)];
            ++ready;
            while (!go) std::this_thread::yield();
            // Checking failed before each save lets one client's failure stop the others after
            // their current request.
            for (int i = 0; i < kSavesPerClient && !failed; ++i) {
                const std::string text = "{\"uid\":" + std::to_string(client.uid) + ",\"imei\":\"bench-device-" +
                                         std::to_string(c) + "\",\"type\":5,\"data\":" + slotJson +
                                         ",\"req_time\":" + std::to_string(++client.reqTime) + "}";
                // Enciphered before the clock starts, so the latency covers the HTTP exchange and
                // the opening of the answer, not the sealing.
                const std::string body = *engine::crypto::SealRequestText(client.key, text);
                // Takes the connections in turn: with two servers, saves 0, 2, 4 go to the first
                // and 1, 3, 5 to the second, 200 to each.
                httplib::Client& http = *client.connections[static_cast<std::size_t>(i) % client.connections.size()];
                const auto start = std::chrono::steady_clock::now();
                const auto result = http.Post("/saveData", kHeaders, body, "application/octet-stream");
                // The tests run left to right, so the body is opened only after a good reply. An
                // answer that cannot be opened is an empty optional and never equals the expected
                // text.
                const bool saved = result && result->status == 200 &&
                                   engine::crypto::OpenAnswerText(client.key, result->body) ==
                                       std::optional<std::string>("{\"result\":0}");
                if (!saved) {
                    std::fprintf(stderr, "save %d of client %d failed\n", i, c);
                    failed = true;
                    return;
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
    // Partial samples are dropped, so a setup has either all 12800 or no result.
    if (failed) return std::nullopt;
    Figures figures;
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& l : latencies) figures.latenciesUs.insert(figures.latenciesUs.end(), l.begin(), l.end());
    return figures;
}

struct Setup {
    const char* name;
    int processes;
    // 0: the SQLite file.
    int poolSize;
};
// The default pool (8 connections a process) and one as large as the
// server's worker threads, since every held request takes two connections.
constexpr Setup kSetups[] = {
    {"1 process, SQLite", 1, 0},
    {"1 process, PostgreSQL", 1, 8},
    {"2 processes, PostgreSQL", 2, 8},
    {"1 process, PostgreSQL x32", 1, 32},
    {"2 processes, PostgreSQL x32", 2, 32},
};

// Latencies are in microseconds here; main divides them by 1000 for its table in milliseconds.
struct Row {
    double rps = 0;
    double p50 = 0;
    double p99 = 0;
};
// Keyed by the position in kSetups, so the table comes out in that order and a skipped setup has
// no row.
std::map<int, Row> gRows;

Cluster& SharedCluster() {
    // Built on first use, so a run limited to the SQLite setup never starts a cluster. It is
    // destroyed after main returns, when the servers are already gone.
    static Cluster cluster;
    return cluster;
}

void BM_SaveData4K(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const Setup& setup = kSetups[index];
    const std::filesystem::path dir = MakeFolder("bench-shared");
    std::string connection;
    if (setup.poolSize > 0) {
        connection = SharedCluster().NewDatabase("bench_" + std::to_string(index));
        if (connection.empty()) {
            state.SkipWithError("no PostgreSQL cluster");
            return;
        }
    }
    nlohmann::json config;
    config["keyRequestNonce"] = kNonce;
    config["signingSecret"] = kSecret;
    // Every client of the benchmark comes from the loopback address.
    config["connectionsPerAddress"] = 1024;
    config["rules"]["tablesFolder"] = std::string(WOODCARVER_SOURCE_DIR) + "/assets/Data/Table";
    // The PostgreSQL settings are written only when there is a connection string. Both processes
    // read the same file and so get the same secrets.
    if (!connection.empty()) {
        config["postgresConnection"] = connection;
        config["identitySecret"] = "identity secret of the benchmark";
        config["sessionKeySecret"] = "session key secret of the benchmark";
        config["postgresPoolSize"] = setup.poolSize;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // server reads it.
    std::ofstream(dir / "server.conf.json") << config.dump();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < setup.processes; ++i) {
        // Each constructor waits for its server's port, so the processes start one after another.
        servers.push_back(std::make_unique<ServerProcess>(dir / "server.conf.json", dir / "game.db"));
        ports.push_back(servers.back()->Port());
    }
    Figures figures;
    for (auto _ : state) {
        std::optional<Figures> run;
        // A single port of 0 is enough to leave run empty, which is then handled like a failed
        // save.
        if (std::find(ports.begin(), ports.end(), 0) == ports.end()) run = RunSaves(ports);
        if (!run) {
            state.SkipWithError("the servers did not start or a save failed");
            // SkipWithError only marks the run, so the loop has to be left by hand.
            break;
        }
        figures = std::move(*run);
        state.SetIterationTime(figures.seconds);
    }
    if (figures.latenciesUs.empty()) {
        servers.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return;
    }
    const Row row{figures.Rps(), figures.At(0.50), figures.At(0.99)};
    gRows[index] = row;
    state.counters["save_req_per_s"] = row.rps;
    state.counters["save_p50_us"] = row.p50;
    state.counters["save_p99_us"] = row.p99;
    state.SetLabel(setup.name);
    // Stops and reaps the servers before their working folder is removed.
    servers.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The range follows the size of kSetups, so a new entry is picked up without a change here. One
// iteration is one full set of saves.
BENCHMARK(BM_SaveData4K)
    ->DenseRange(0, static_cast<int>(std::size(kSetups)) - 1)
    ->ArgName("setup")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::LogSink::SetMuted(true);
    // The clients sign in this process and the servers run in others, so the secret is set here
    // and also passed to them in the config file.
    engine::crypto::Configure({kSecret});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nsaveData, 4 KB slots, %d clients x %d saves\n", kClients, kSavesPerClient);
    std::printf("%-30s %12s %10s %10s\n", "", "saves/s", "p50 ms", "p99 ms");
    for (const auto& [index, row] : gRows) {
        std::printf("%-30s %12.0f %10.2f %10.2f\n", kSetups[index].name, row.rps, row.p50 / 1000.0,
                    row.p99 / 1000.0);
    }
    return 0;
}
