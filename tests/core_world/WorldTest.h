/*
 * Gives each test a fresh game process and takes it down again. SetUp clears the static state,
 * makes a temporary directory, installs hooks, audio backend and save recorder, and creates the
 * application last, so a fixture with its own SetUp must call this one first. A test that needs
 * the game manager then calls Wake. Step runs frames, while Advance moves the clock without one.
 * Saves made by the game end up in saves_, where SavesOf picks them by slot, and numbers given to
 * QueueDraws come back through RandomDraw.
 */
#pragma once
// The world's suites run a frame loop on a manual clock over the game's own
// assets, packed tables and generated place scenes, with a main scene that
// holds a game manager and the fade canvas. Saves are recorded, never sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameSetup.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/SceneHooks.h"
#include "core/scenes/WorldComponents.h"
#include "core/settings/GameInnerSetting.h"
#include "core/tables/RandomDraw.h"
#include "core/world/TimeUtil.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIPanelStack.h"

namespace worldtest {

inline constexpr std::int64_t kServerNow = 1'712'000'000;

struct RecordedSave {
    int slot = 0;
    std::string json;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state outlives a fixture, so it is cleared here as well as in TearDown; hooks,
        // flags or saves left by an earlier test would otherwise leak into this one.
        ResetProcessState();
        std::random_device random;
        // create_directory returns false for a directory that already exists, so another number is
        // drawn until this test has a directory of its own.
        do {
            dir_ = std::filesystem::temp_directory_path() / ("world-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(dir_));
        engine::Paths::SetPersistentDataPath((dir_ / "client").string());
        engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
        FrameworkSetup::RegisterComponents();
        RegisterWorldComponents();
        InstallFrameworkHooks();
        InstallGameHooks();
        engine::Screen::SetResolution(engine::Resolution{1080, 1920, 60});
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        audio_ = backend.get();
        // Install hands back the backend that was in place, and TearDown puts it back. audio_ does
        // not own the new one and must not be used after that.
        previousBackend_ = engine::AudioBackend::Install(std::move(backend));

        // The third parameter, a callback taking a bool, is never called, so code that waits for
        // the result of a save gets none.
        RecordHooks::saveData = [this](int slot, const std::string& json, std::function<void(bool)>) {
            saves_.push_back({slot, json});
        };
        TimeUtil::ServerTime = kServerNow;
        GameSaveUtil::AllData.allData.assign(9, "");
        GameSaveUtil::AllData.time = kServerNow;

        engine::ApplicationSettings settings;
        settings.resourceRoot = MakeResourceRoot();
        app_ = std::make_unique<engine::Application>(std::move(settings));
        app_->resources().AddRoot(WOODCARVER_SCENES_ROOT);
    }

    void TearDown() override {
        // The application goes first, while the audio backend and the hooks it ran with are still
        // installed.
        app_.reset();
        engine::AudioBackend::Install(std::move(previousBackend_));
        ResetProcessState();
        engine::Paths::SetPersistentDataPath({});
        engine::Paths::SetDataRoot({});
        std::error_code ec;
        // remove_all deletes symbolic links and not what they point to, so the linked assets stay.
        // With the error code a failure is ignored instead of thrown.
        std::filesystem::remove_all(dir_, ec);
    }

    // Loads the main scene; its game manager wakes with the given record.
    GameManager& Wake(const GameSystemInfo& info = {}) {
        app_->sceneManager().LoadScene("Main");
        Step();
        GameManager* game = GameManager::Instance();
        EXPECT_NE(nullptr, game) << "the main scene brought no game manager";
        // The record is set after the first frame, so code that runs in that frame does not see
        // it. A system that read the game info by then has to be initialised again.
        game->GameInfo = info;
        return *game;
    }

    void Step(int frames = 1) { app_->StepFrames(frames); }
    // Frames of 1/30 s covering the time.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }
    // Real time passing without a frame (a whole real hour in a test takes no time).
    void Advance(double seconds) { app_->manualClock()->Advance(seconds); }

    std::vector<RecordedSave> SavesOf(SaveDataType slot) const {
        std::vector<RecordedSave> found;
        for (const auto& save : saves_) {
            if (save.slot == static_cast<int>(slot)) found.push_back(save);
        }
        return found;
    }

    // The next random draws, in order; later draws give the range's low end.
    void QueueDraws(std::initializer_list<int> draws) {
        // New draws go behind those still queued, so several calls form one sequence. The range is
        // not checked: a queued 99 is returned even where the high end is lower.
        draws_.insert(draws_.end(), draws.begin(), draws.end());
        RandomDraw::SetSource([this](int low, int) {
            if (draws_.empty()) return low;
            const int next = draws_.front();
            draws_.pop_front();
            return next;
        });
    }

    std::unique_ptr<engine::Application> app_;
    std::vector<RecordedSave> saves_;
    engine::HeadlessAudioBackend* audio_ = nullptr;

private:
    // The game's assets, with a main scene of a game manager and the fade canvas.
    std::filesystem::path MakeResourceRoot() {
        const std::filesystem::path root = dir_ / "resources";
        // Scenes is a real directory while the other entries are links, so a test can write a
        // scene file here without touching the game's assets.
        std::filesystem::create_directories(root / "Scenes");
        const std::filesystem::path assets = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(assets)) {
            // The game's own main scene stays out: this one stands in its place.
            if (entry.path().filename() == "Scenes") continue;
            std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
        }
        std::ofstream(root / "Scenes" / "Main.json") << R"({"objects":[
            {"name":"GameSystem","components":[{"type":"GameManager"}]},
            {"name":"FadeCanvas","components":[{"type":"Canvas"},
                {"type":"FadeCtrl","fields":{"fadeImage":{"ref":"FadeCanvas/Fade","component":"Image"}}}],
             "children":[{"name":"Fade","components":[{"type":"RectTransform"},{"type":"Image","enabled":false}]}]}]})";
        return root;
    }

    void ResetProcessState() {
        UninstallGameHooks();
        RecordHooks::Reset();
        // The source set by QueueDraws points into the fixture, so it has to be gone before the
        // fixture is.
        RandomDraw::SetSource(nullptr);
        SceneHooks::Reset();
        GameSaveUtil::AllData = {};
        TimeUtil::ServerTime = 0;
        TimeUtil::LastReceiveST = 0.0;
        GameInnerSetting::ResetInstance();
        KEventSystem::UnInit();
        KUIPanelStack::UnInit();
        FrameworkHooks::Reset();
        GameManager::ClickEventMask = false;
        GameManager::EventMask.clear();
        GameManager::IsDestroy = false;
        FadeCtrl::Fading = false;
        engine::Screen::SetResolution(engine::Resolution{});
        draws_.clear();
    }

    std::filesystem::path dir_;
    std::deque<int> draws_;
    std::unique_ptr<engine::AudioBackend> previousBackend_;
    engine::LogCapture quiet_;
};

}  // namespace worldtest
