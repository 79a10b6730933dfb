#pragma once
// A fresh game application per test (manual clock, ten frames a second) with
// the real templates and the game's packed tables, a private folder for the
// saves and local settings, the atlases, and the bridge's object with a
// scripted host for the advertisements. StartGame loads a main scene whose
// game manager starts up as after a sign-in, with the screens' sub-system
// installed, so the caption scheduler is the one the game makes.
// Input goes through the real event system (taps on the screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/Payload.h"
#include "engine/host/ScriptedHost.h"
#include "framework/events/GameSystemEvents.h"

namespace commontest {

// The object behind a pointer or handle; the test fails (by an exception) when it is gone.
template <class T>
T& Must(T* object) {
    if (!object) throw std::runtime_error("the object is gone");
    return *object;
}
template <class T>
T& Must(const engine::Ref<T>& handle) {
    return Must(handle.Get());
}

class CommonTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.1;

    void SetUp() override;
    void TearDown() override;

    // 0 English, 1 simplified, 2 traditional Chinese.
    static void SetLanguage(int language);

    // Loads the main scene and starts the game up with the state record at
    // that level; fails the test when start-up never finishes.
    GameManager& StartGame(int level = 1);

    void Step(int frames = 1) { app->StepFrames(frames); }
    void StepSeconds(double seconds);
    // A tap on the middle of an object's rectangle.
    void TapOn(engine::GameObject* object);

    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

    // Records the events of an id from now on, and the panel names they carry.
    void Watch(GameSystemEvents id);
    std::vector<std::string> NamesOf(GameSystemEvents id) const;
    int Seen(GameSystemEvents id) const;

    std::string Doc(int id) const;

    std::unique_ptr<engine::Application> app;
    std::shared_ptr<engine::host::ScriptedHost> host;

private:
    std::filesystem::path folder_;
    std::vector<std::pair<int, std::vector<engine::Payload>>> seen_;
    engine::LogCapture quiet_;
};

}  // namespace commontest
