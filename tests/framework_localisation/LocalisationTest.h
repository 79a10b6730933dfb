#pragma once
// A fresh application per test over the localisation fixtures (or another
// resource root), a portrait 750 x 1334 screen unless a test sets another,
// and the framework's hooks at their defaults before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/io/Screen.h"
#include "engine/scene3d/assets/Sprite.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/layer/CanvasAdapt.h"
#include "framework/localisation/LocalisationComponents.h"

namespace localisationtest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/framework_localisation/fixtures";
}
inline std::filesystem::path AssetRoot() { return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets"; }

class LocalisationTest : public ::testing::Test {
protected:
    explicit LocalisationTest(std::filesystem::path resourceRoot = FixtureRoot())
        : resourceRoot_(std::move(resourceRoot)) {}

    void SetUp() override {
        ResetHooks();
        engine::RegisterUiComponents();
        RegisterLocalisationComponents();
        SetScreen(750, 1334);
        engine::ApplicationSettings settings;
        settings.resourceRoot = resourceRoot_;
        app = std::make_unique<engine::Application>(std::move(settings));
    }

    void TearDown() override {
        app.reset();
        ResetHooks();
        engine::Screen::SetResolution(engine::Resolution{});
    }

    static void SetScreen(int width, int height) {
        engine::Screen::SetResolution(engine::Resolution{width, height, 60});
    }
    static void SetLanguage(int language) {
        FrameworkHooks::SetCurrentLanguage([language] { return language; });
    }

    // An inactive UI object: add components and set their fields, then activate it to wake them.
    engine::GameObject* Dormant(const std::string& name) {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name);
        object->SetActive(false);
        return object;
    }

    std::unique_ptr<engine::Application> app;
    // Keeps the expected warnings of missing pictures out of the output.
    engine::LogCapture log_;

private:
    static void ResetHooks() {
        FrameworkHooks::Reset();
        CanvasAdapt::StateBarHeight = -1.0f;
    }

    std::filesystem::path resourceRoot_;
};

}  // namespace localisationtest
