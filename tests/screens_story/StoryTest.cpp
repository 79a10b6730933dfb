/*
 * Gives each story test its own running game and drives it frame by frame. SetUp clears
 * process-wide state, registers the components and hooks and only then creates the application;
 * the hooks and the completion event write into the fixture's members, which the tests read
 * afterwards. The input helpers play a script on the application's input system and then step two
 * frames. RunUntilWaiting reduces the panel's state to one of four answers, and PlayThrough loops
 * over those answers until the story closes or gets stuck.
 */
#include "StoryTest.h"

#include <random>

#include "FixtureStories.h"
#include "core/audio/GameAudio.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/FileUtility.h"
#include "core/tables/RandomDraw.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/tween/Tweens.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Paths.h"
#include "engine/io/Screen.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/FrameworkSetup.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "screens/ScreensSetup.h"
#include "screens/story/StoryHooks.h"

namespace storytest {
namespace {

// These statics outlive a test, so they are cleared both before the application is made and after
// it is gone. A story hook left behind would call a lambda whose captured fixture no longer
// exists.
void ResetProcessState() {
    KEventSystem::UnInit();
    KUIPanelStack::UnInit();
    FrameworkHooks::Reset();
    StoryHooks::Reset();
    PlatformHooks::Reset();
    RandomDraw::SetSource(nullptr);
    GameInnerSetting::ResetInstance();
    MessageTips::count = 0;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
}

std::filesystem::path MakeFolder() {
    std::random_device random;
    for (;;) {
        const auto dir = std::filesystem::temp_directory_path() / ("story-test-" + std::to_string(random()));
        // create_directory returns false when the folder already exists, and the loop then draws
        // another number. The returned folder was therefore made by this call and is shared with
        // no other test run.
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

}  // namespace

void StoryTest::SetUp() {
    folder_ = MakeFolder();
    engine::Paths::SetPersistentDataPath(folder_.string());
    engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
    ResetProcessState();
    InstallFixtureReader();
    FrameworkSetup::RegisterComponents();
    GameAudio::RegisterComponents();
    ScreensSetup::RegisterComponents();
    InstallFrameworkHooks();
    SetLanguage(0);

    // The set is read at the time of the call, so a test marks a story as heard by inserting its
    // id before it opens the story.
    StoryHooks::hasCollected = [this](int id) { return collected.count(id) > 0; };
    StoryHooks::confirmInAdvance = [this] { ++confirms; };
    StoryHooks::saveStoryEnding = [this](int ending) { letters.push_back(ending); };

    engine::Screen::SetResolution(engine::Resolution{750, 1334, 60});
    engine::ApplicationSettings settings;
    settings.resourceRoot = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    app = std::make_unique<engine::Application>(std::move(settings));
    // Ten frames a second: a line types in a few frames and the first-hearing pause takes five.
    SetFrameDelta(0.1);

    KEventSystem::RegisterEvent(GameSystemEvents::CompleteTheDialogue, OnEvent([this](int, const engine::Payload& p) {
                                    Completion done;
                                    // A payload without a story leaves the id at 0, so the
                                    // completion is still recorded and can be counted.
                                    if (const Story* story = engine::PayloadPtr<Story>(p, 0)) done.storyId = story->id;
                                    done.collectedBefore = engine::PayloadGetOr<bool>(p, 1, false);
                                    completions.push_back(done);
                                }));
}

void StoryTest::TearDown() {
    // The application goes first, while the hooks and events its panels use are still in place.
    app.reset();
    ResetProcessState();
    FileUtility::SetResourceReader(nullptr);
    engine::Screen::SetResolution(engine::Resolution{});
    engine::Paths::SetPersistentDataPath({});
    engine::Paths::SetDataRoot({});
    std::error_code ec;
    // The overload with an error code keeps a folder that cannot be deleted from throwing out of
    // TearDown.
    std::filesystem::remove_all(folder_, ec);
}

void StoryTest::SetLanguage(int language) { GameInnerSetting::Instance().language = language; }

StoryPanel* StoryTest::Open(int storyId, StoryPlayMode mode, std::function<void()> dlgOver) {
    // The run is counted before the caller's function is called, and also when there is none. The
    // lambda holds the fixture, so the panel must not outlive it.
    return StoryPanel::OpenStory(storyId, mode, [this, over = std::move(dlgOver)] {
        ++dlgOverRuns;
        if (over) over();
    });
}

StoryPanel* StoryTest::Panel() { return UIMgr::GetPanel<StoryPanel>(); }

void StoryTest::Step(int frames) { app->StepFrames(frames); }

void StoryTest::TapScreen() {
    // On the 750 by 1334 screen from SetUp, x 375 is the horizontal middle and y 1000 is about
    // three quarters of the height.
    engine::InputSystem::For(*app).Play(engine::InputScript().Tap({375.0f, 1000.0f}));
    Step(2);
}

void StoryTest::TapOn(engine::GameObject* object) {
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(object);
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    ASSERT_TRUE(rect);
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 point =
        engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(), middle);
    engine::InputSystem::For(*app).Play(engine::InputScript().Tap(point));
    Step(2);
}

void StoryTest::PressKey(engine::KeyCode key) {
    engine::InputSystem::For(*app).Play(engine::InputScript().PressKey(key));
    Step(2);
}

bool StoryTest::Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The state is looked at before the first step, so a line that already waits is reported without a
// frame passing.
StoryTest::Waiting StoryTest::RunUntilWaiting(int maxFrames) {
    for (int frame = 0; frame <= maxFrames; ++frame) {
        StoryPanel* panel = Panel();
        // A closed panel can still be found until its object is really destroyed, so a pending
        // destroy counts as closed.
        if (!panel || panel->gameObject()->IsPendingDestroy()) return Waiting::Closed;
        if (panel->continueBtn && panel->continueBtn->activeSelf()) return Waiting::ForTap;
        // A selection of -1 means no answer yet; without this test a dialog still visible after
        // the answer would be answered again.
        if (Shown(panel->OptionDialog) && panel->selection == -1) return Waiting::ForChoice;
        Step();
    }
    return Waiting::Stuck;
}

bool StoryTest::PlayThrough(int answer, bool useKeys) {
    // The guard limits the play to 500 stops, so a story that runs in a circle ends as stuck.
    for (int guard = 0; guard < 500; ++guard) {
        switch (RunUntilWaiting()) {
            case Waiting::Closed: return true;
            case Waiting::Stuck: return false;
            case Waiting::ForTap:
                // The id is noted before the input, because the input moves the player on to
                // another node.
                heardNodes.push_back(Player().CurNode.ID);
                if (useKeys) {
                    PressKey(engine::KeyCode::Space);
                } else {
                    TapScreen();
                }
                break;
            case Waiting::ForChoice:
                heardNodes.push_back(Player().CurNode.ID);
                if (useKeys) {
                    PressKey(answer == 0 ? engine::KeyCode::Alpha1 : engine::KeyCode::Alpha2);
                } else {
                    TapOn(Must(Player().PlayerSelection[static_cast<std::size_t>(answer)]).gameObject());
                }
                break;
        }
    }
    return false;
}

std::string StoryTest::VisibleText(const engine::Text& text) {
    const int limit = text.maxVisibleCharacters();
    std::string visible;
    int count = 0;
    const std::string& all = text.text();
    for (std::size_t i = 0; i < all.size() && count < limit;) {
        const auto lead = static_cast<unsigned char>(all[i]);
        // The lead byte of a UTF-8 character tells its length. With a limit of 2, a text of one
        // ASCII letter, one Chinese character and another letter gives 1 + 3 = 4 bytes, so no
        // character is cut.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        visible += all.substr(i, length);
        i += length;
        ++count;
    }
    return visible;
}

}  // namespace storytest
