#pragma once
// A fresh game application per test with the real templates, the game's
// packed tables and dialogue files (plus the fixture stories), a private
// folder for the local settings, and stand-ins for what the game manager
// provides: the album, the advance confirmation and the letters, recorded.
// Input goes through the real event system (taps on the screen) or the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tables/rows/Story.h"
#include "engine/core/app/Application.h"
#include "engine/input/KeyCode.h"
#include "screens/story/StoryPanel.h"

namespace storytest {

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Completion {
        int storyId = 0;
        bool collectedBefore = false;
    };

    // The language of texts and dialogue files (0 English, 1 simplified, 2 traditional Chinese).
    static void SetLanguage(int language);

    StoryPanel* Open(int storyId, StoryPlayMode mode, std::function<void()> dlgOver = nullptr);
    static StoryPanel* Panel();
    // The open story panel, and the object behind a handle; the test fails
    // (by an exception) when it is gone.
    static StoryPanel& Player() { return Must(Panel()); }
    template <class T>
    static T& Must(T* object) {
        if (!object) throw std::runtime_error("the object is gone");
        return *object;
    }
    template <class T>
    static T& Must(const engine::Ref<T>& handle) {
        return Must(handle.Get());
    }
    bool PanelOpen() const { return Panel() != nullptr; }

    void Step(int frames = 1);
    // Every frame advances the manual clock by this much.
    void SetFrameDelta(double seconds) { Must(app->manualClock()).SetFrameDelta(seconds); }
    // A tap in the upper middle of the screen, where only the story's tap area lies.
    void TapScreen();
    // A tap on the middle of an object's rectangle.
    void TapOn(engine::GameObject* object);
    void PressKey(engine::KeyCode key);

    enum class Waiting { ForTap, ForChoice, Closed, Stuck };
    // Steps until the line waits for a tap, the choice is offered, or the
    // panel is gone; Stuck after maxFrames.
    Waiting RunUntilWaiting(int maxFrames = 2000);
    // Taps through every line; at the choice takes the answer (0 or 1) with
    // the mouse or the keys. Returns false when the play got stuck.
    bool PlayThrough(int answer, bool useKeys = false);

    static bool Shown(const engine::Ref<engine::GameObject>& object);
    // The text as far as it is typed out now.
    static std::string VisibleText(const engine::Text& text);

    std::unique_ptr<engine::Application> app;
    std::set<int> collected;
    int confirms = 0;
    std::vector<int> letters;
    std::vector<Completion> completions;
    int dlgOverRuns = 0;
    // Ids of the nodes that waited for a tap or offered the choice, in order (PlayThrough).
    std::vector<int> heardNodes;

private:
    std::filesystem::path folder_;
};

}  // namespace storytest
