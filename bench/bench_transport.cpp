// The client's side of a game request: writing a save request's text, and a
// whole "saveData" round trip through ServerManager (request text, cipher,
// loopback HTTP to the real server, answer, handler) stepped frame by frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/json/JsonAccess.h"
#include "online/server/RequestText.h"
#include "online/server/ServerManager.h"
#include "online/server/ServerSetup.h"
#include "online/server/TransportSettings.h"
#include "server/core/GameServer.h"

namespace {

// A 4 KB slot text with line breaks, quotes and Chinese, as the records write it.
std::string SlotText() {
    // The raw literals keep each backslash as a character, so the note holds JSON escapes and not
    // real line breaks. The pieces end in a comma, and the last comma is then overwritten by the
    // closing bracket. The text ends slightly above 4096 bytes, as no piece is cut.
    std::string text = R"({"collectList":[)";
    while (text.size() < 4096) text += R"({"storyId":1203,"note":"木雕\n\"老人\"","isnew":true},)";
    text.back() = ']';
    return text + "}";
}

void BM_SaveRequestText(benchmark::State& state) {
    const std::string slot = SlotText();
    for (auto _ : state) {
        // A new request in each iteration, so the cost of growing its text from nothing is
        // included.
        RequestText request;
        request.Add("uid", 12345).Add("imei", "0123456789abcdef0123456789abcdef").Add("type", 5).Add("data", slot);
        request.Add("req_time", std::int64_t{638400000000000000});
        benchmark::DoNotOptimize(request.Text());
    }
    // Counts only the slot's own bytes, not the other fields or the escapes added around it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(slot.size()));
}
BENCHMARK(BM_SaveRequestText);

// Runs a server and the game's client side in one process, and is signed in once constructed. The
// caller advances everything on the client's side by stepping app; failures during setup abort the
// process.
struct Client {
    Client() {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("bench-transport-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        // Moves the client's persistent files into the temporary folder before the hooks and
        // components exist, so they are deleted with it.
        engine::Paths::SetPersistentDataPath((dir / "client").string());
        GameInnerSetting::ResetInstance();
        InstallServerHooks();

        server::ServerSettings settings;
        settings.port = 0;
        settings.databasePath = dir / "bench.db";
        settings.sqliteSynchronous = "NORMAL";
        // Nonce and secret come from the client's own settings, so both sides agree without a
        // second copy of the values.
        settings.keyRequestNonce = std::string(TransportSettings::KeyRequestNonce());
        settings.signingSecret = std::string(TransportSettings::SigningSecret());
        settings.switches = server::DefaultSwitches();
        std::string error;
        game = server::MakeSqliteGameServer(settings, error);
        if (!game || !game->Start(error)) {
            std::fprintf(stderr, "bench server: %s\n", error.c_str());
            std::abort();
        }

        app = std::make_unique<engine::Application>();
        app->manualClock()->SetUtcNow(std::chrono::system_clock::now());
        engine::GameObject* main = engine::GameObject::Create("Main");
        GameSetting* settingsComponent = main->AddComponent<GameSetting>();
        ServerManager* server = main->AddComponent<ServerManager>();
        if (!settingsComponent || !server) std::abort();
        // Can be set only now, because the port is known after the server has started.
        settingsComponent->HOST = "http://127.0.0.1:" + std::to_string(game->Port()) + "/";
        manager = server;
        app->Step();

        std::string answer;
        server->ChannelAuthLogin(2, "", "", GameSetting::IMEI(), ServerManager::GuestSecret(),
                                 [&answer](const std::string& t) { answer = t; });
        while (answer.empty()) app->Step();
        const auto parsed = engine::json::Parse(answer);
        server->UID = parsed ? engine::json::GetInt32(*parsed, "uid").value_or(0) : 0;
    }
    ~Client() {
        // Takes things down in reverse: the application with its components first, then the server
        // it talks to, then the hooks and the static cipher. The folder goes last because the
        // database is inside.
        app.reset();
        game->Stop();
        game.reset();
        UninstallServerHooks();
        ServerManager::cipher.reset();
        engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    std::unique_ptr<server::GameServer> game;
    std::unique_ptr<engine::Application> app;
    // Does not keep the component alive; the application's objects do. Server() therefore looks it
    // up on each use and aborts if it is gone.
    engine::Ref<ServerManager> manager;

    ServerManager& Server() {
        ServerManager* server = manager.Get();
        if (!server) std::abort();
        return *server;
    }
};

void BM_SaveRoundTrip(benchmark::State& state) {
    engine::LogSink::SetMuted(true);
    {
        Client client;
        const std::string slot = SlotText();
        for (auto _ : state) {
            // The callback writes to these locals by reference. That holds because the iteration
            // does not end until done is set.
            bool done = false;
            bool saved = false;
            client.Server().SaveData(5, slot, [&](bool ok) {
                done = true;
                saved = ok;
            });
            while (!done) client.app->Step();
            if (!saved) state.SkipWithError("save refused");
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    }
    engine::LogSink::SetMuted(false);
}
// Real time is used because the server works on other threads, which the CPU time of this thread
// would leave out.
BENCHMARK(BM_SaveRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
