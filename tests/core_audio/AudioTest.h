#pragma once
// A fresh application per test over the audio fixtures, with a headless
// sound output of its own, a private persistent data folder for the local
// settings and the sound manager of the fixture template ready to use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/audio/AudioManager.h"
#include "core/audio/FadeAudio.h"
#include "core/audio/GameAudio.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/io/Paths.h"
#include "engine/ui/UiComponents.h"

namespace audiotest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/core_audio/fixtures";
}
inline std::filesystem::path AssetRoot() { return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets"; }

class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(std::filesystem::path resourceRoot = FixtureRoot()) : resourceRoot_(std::move(resourceRoot)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() / ("audio-tests-" + std::to_string(::getpid()) + "-" +
                                                            info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Paths::SetPersistentDataPath(folder_.string());
        PlatformHooks::Reset();
        GameInnerSetting::ResetInstance();
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        output = backend.get();
        previousBackend_ = engine::AudioBackend::Install(std::move(backend));
        engine::RegisterUiComponents();
        GameAudio::RegisterComponents();
        engine::ApplicationSettings settings;
        settings.resourceRoot = resourceRoot_;
        app = std::make_unique<engine::Application>(std::move(settings));
    }

    void TearDown() override {
        app.reset();
        engine::AudioBackend::Install(std::move(previousBackend_));
        PlatformHooks::Reset();
        GameInnerSetting::ResetInstance();
        engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The manager of the fixture template: music, effect and top sources as children.
    AudioManager* MakeManager() {
        engine::GameObject* object = engine::Instantiate(app->resources().LoadTemplate("UI/SoundManager"));
        if (!object) return nullptr;
        manager = object->GetComponent<AudioManager>();
        return manager;
    }

    // Frames of 1/30 s covering the given time.
    void StepSeconds(double seconds) { app->StepFrames(static_cast<int>(std::lround(seconds * 30.0))); }

    engine::AudioSource& music() { return *manager->musicAudio; }
    engine::AudioSource& shot() { return *manager->shotAudio; }
    engine::AudioSource& top() { return *manager->topAudio; }
    engine::AudioSource& fader() { return *manager->Fader()->source; }

    // Clip names of the voices the output is playing now.
    bool Sounds(const std::string& clip) const {
        for (const auto& [id, voice] : output->voices()) {
            if (voice.clip == clip && !voice.paused) return true;
        }
        return false;
    }

    std::unique_ptr<engine::Application> app;
    AudioManager* manager = nullptr;
    engine::HeadlessAudioBackend* output = nullptr;
    // Keeps the expected warnings (missing clips) out of the output.
    engine::LogCapture log_;

private:
    std::filesystem::path resourceRoot_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::AudioBackend> previousBackend_;
};

}  // namespace audiotest
