#pragma once
// The front yard and the resource bar over the real game: the online tests'
// frame loop and real server, with the screens' components, a game manager,
// the fade canvas and the three generated places loaded as at start-up.
// What the front yard opens on screens not built here (the house, the tip,
// the captions, the developer panel) goes through its hooks and is recorded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OnlineTest.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"

namespace yardtest {

struct ShownTip {
    std::string content;
    bool btnEnabled = false;
};

struct ShownCaptions {
    std::vector<std::string> lines;
    std::function<void()> onEnd;
};

class YardTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text and icon language (0 English, 1 simplified, 2 traditional Chinese).
    static void SetLanguage(int language);

    // Loads the three places and makes the fade canvas; the game manager
    // gets the state record.
    void LoadPlaces(const GameSystemInfo& info);
    void Step(int frames = 1) { app_->StepFrames(frames); }
    // Frames of 1/30 s covering the time.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

    // The screen point at the middle of a UI object.
    static engine::Vector2 ScreenPointOf(engine::GameObject* object);
    void TapOn(engine::GameObject* object);
    void PressOn(engine::GameObject* object);
    void ReleaseAt(engine::Vector2 point);
    void MoveTo(engine::Vector2 point);

    std::vector<std::string> sounds() const;

    std::vector<ShownTip> tips;
    std::vector<ShownCaptions> captions;
    int housesOpened = 0;
    int developerPanels = 0;
    engine::HeadlessAudioBackend* audio = nullptr;

private:
    std::unique_ptr<engine::AudioBackend> previousBackend_;
};

}  // namespace yardtest
