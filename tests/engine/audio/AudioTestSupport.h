#pragma once
// A fresh application per test on a manual clock of quarter-second frames,
// with a headless audio backend of its own whose voices the test can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace engine::testing {

inline std::filesystem::path AudioFixtureRoot() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/engine/audio/fixtures";
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioComponents();
        auto installed = std::make_unique<HeadlessAudioBackend>();
        backend = installed.get();
        previousBackend = AudioBackend::Install(std::move(installed));
        ApplicationSettings settings;
        settings.resourceRoot = AudioFixtureRoot();
        app = std::make_unique<Application>(std::move(settings));
        app->manualClock()->SetFrameDelta(0.25);
    }
    void TearDown() override {
        app.reset();
        AudioBackend::Install(std::move(previousBackend));
    }

    // A clip of a known length without any file behind it.
    static AudioClipPtr Clip(const std::string& name, double length) {
        return std::make_shared<AudioClip>(name, "Audio/SFX/" + name, length);
    }
    AudioSource* MakeSource(const std::string& name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    void Step(int frames = 1) { app->StepFrames(frames); }
    // Real time passing within a frame.
    void Advance(double seconds) { app->manualClock()->Advance(seconds); }

    LogCapture log;
    HeadlessAudioBackend* backend = nullptr;
    std::unique_ptr<AudioBackend> previousBackend;
    std::unique_ptr<Application> app;
};

}  // namespace engine::testing
