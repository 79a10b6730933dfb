// Start-up of the game, headless, against a game server on loopback: from a
// new application (the process's start for the game) to the first playable
// moment (every sign-in, data and place bit in, the first screens opened), for
// a returning player whose stored sign-in is replayed.
//
// Counters: "frames" the frames the boot took; "design_frames" what the
// design itself needs at the least: the nine sub-systems' three frames
// before and after each (54) and one frame per preloaded place (3).
//   Paced: 30 frames a second on the real clock, as the player sees it.
//   Unpaced: as fast as the frames go (the boot's own cost, network included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "GameWiring.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/app/Application.h"
#include "engine/host/HostDialogs.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "engine/io/SystemLanguage.h"
#include "engine/net/HttpClient.h"
#include "online/boot/UIRoot.h"
#include "online/server/TransportSettings.h"
#include "server/core/GameServer.h"
#include "server/core/ServerSettings.h"
#include "server/storage/SqliteStorage.h"

namespace {

constexpr int kDesignFrames = 9 * 6 + 3;

class BootFixture {
public:
    BootFixture() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() / ("bench-boot-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
        engine::SetSystemLanguageOverride(engine::SystemLanguage::English);
        engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
        server::ServerSettings settings;
        settings.address = "127.0.0.1";
        settings.port = 0;
        settings.databasePath = dir_ / "game.db";
        settings.sqliteSynchronous = "NORMAL";
        settings.keyRequestNonce = std::string(TransportSettings::KeyRequestNonce());
        settings.signingSecret = std::string(TransportSettings::SigningSecret());
        settings.identitySecret = "identity secret of the boot benchmark";
        settings.switches = server::DefaultSwitches();
        settings.rules.tablesFolder = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
        server_ = std::make_unique<server::GameServer>(
            settings, std::make_unique<server::SqliteStorage>(settings.databasePath, settings.sqliteSynchronous));
        std::string error;
        if (!server_->Start(error)) throw std::runtime_error(error);
        wiring_.assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
        wiring_.data = WOODCARVER_PACKED_DATA_ROOT;
        wiring_.userData = dir_ / "user";
        wiring_.server = "http://127.0.0.1:" + std::to_string(server_->Port()) + "/";
        // The first run: the slogan, then the guest's sign-in.
        Run(false, [](UIRoot& boot) {
            if (boot.SwitchesAccepted() && boot.LoginObj && boot.LoginObj->activeInHierarchy() && boot.LoginState == 0) {
                boot.GuestButton->Press();
            }
        });
    }
    ~BootFixture() {
        server_->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Frames from a new application to the started game.
    long Run(bool paced, const std::function<void(UIRoot&)>& each = {}) {
        GameWiring::ResetProcessState();
        wiring_.dialogs = std::make_shared<engine::host::ScriptedDialogs>();
        GameWiring::Install(wiring_);
        long frames = 0;
        {
            engine::ApplicationSettings settings;
            if (paced) settings.clock = std::make_unique<engine::RealClock>();
            engine::Application app(std::move(settings));
            if (engine::ManualClock* manual = app.manualClock()) manual->SetUtcNow(std::chrono::system_clock::now());
            GameWiring::Boot(app, wiring_);
            for (; frames < 100000; ++frames) {
                const double start = app.clock().Now();
                app.Step();
                UIRoot* boot = UIRoot::Instance();
                if (boot && boot->LoginState == UIRoot::kStarted) break;
                if (boot && each) each(*boot);
                if (paced) app.clock().SleepUntil(start + 1.0 / 30.0);
            }
            while (engine::HttpClient::Instance().InFlight() > 0) {
                app.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        engine::MainThreadQueue::Instance().Drain();
        return frames + 1;
    }

private:
    engine::LogCapture quiet_;
    std::filesystem::path dir_;
    std::unique_ptr<server::GameServer> server_;
    GameWiringSettings wiring_;
};

BootFixture& Fixture() {
    static BootFixture fixture;
    return fixture;
}

void Boot(benchmark::State& state, bool paced) {
    BootFixture& fixture = Fixture();
    long frames = 0;
    for (auto _ : state) frames = fixture.Run(paced);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["design_frames"] = kDesignFrames;
}

void BM_BootReturningPlayerPaced(benchmark::State& state) { Boot(state, true); }
void BM_BootReturningPlayerUnpaced(benchmark::State& state) { Boot(state, false); }
BENCHMARK(BM_BootReturningPlayerPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BootReturningPlayerUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
