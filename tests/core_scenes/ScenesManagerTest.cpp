// Loading the three places one per frame, what is recorded of them, the
// fallbacks that keep the boot going, and switching between places.
#include <map>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/scenes/ScenesManager.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"
#include "core_world/WorldTest.h"
#include "framework/events/GameSystemEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Time.h"
#include "engine/core/object/ObjectOps.h"

namespace worldtest {
namespace {

// The position in the list is the place: 0 front yard, 1 house, 2 backyard. The tests index this
// list with the same numbers they pass to GetSceneCamera and SetSceneActive, so the order must
// stay.
const std::vector<std::string> kSpringDusk = {"FrontYard_Spring_Dusk_Rain", "House_Spring_Dusk_L03",
                                              "Backyard_Spring_Dusk_Rain"};

class ScenesManagerTest : public WorldTest {
protected:
    void SetUp() override {
        // The base SetUp creates app_, so it must come first. The handler added below writes into
        // this fixture, and the base TearDown destroys app_ while these members still exist.
        WorldTest::SetUp();
        app_->sceneManager().AddSceneLoaded(engine::SceneManager::SceneLoadedHandler::Keyed(
            this, "journal", [this](engine::Scene& scene, engine::LoadSceneMode) {
                loadedAtFrame[scene.name()] = static_cast<int>(engine::Time::FrameCount());
            }));
    }

    // Loads the names and steps until done ran (or 20 frames passed).
    ScenesManager& Preload(std::vector<std::string> names) {
        ScenesManager& scenes = *ScenesManager::Instance();
        scenes.PreLoadSceneAsync(std::move(names), [this] { ++doneCount; });
        // doneCount is never set back, so this waits for the first Preload of a test; a second one
        // would find it above 0 and skip the loop.
        for (int frame = 0; frame < 20 && doneCount == 0; ++frame) Step();
        // Three frames more give a done action that runs twice the time to show, which is what
        // lets a test read doneCount as exactly 1.
        Step(3);
        return scenes;
    }

    // Walks the loaded scenes instead of asking by name, since a lookup by name gives one scene
    // and could not show that a name is loaded twice.
    int Count(const std::string& sceneName) const {
        int count = 0;
        for (int i = 0; i < app_->sceneManager().sceneCount(); ++i) {
            if (app_->sceneManager().GetSceneAt(i)->name() == sceneName) ++count;
        }
        return count;
    }

    // Just the roots' own flags are read. A scene that is not loaded also gives false, so false
    // means hidden only where the test has shown the scene to be loaded.
    bool AnyRootActive(const std::string& sceneName) const {
        engine::Scene* scene = app_->sceneManager().GetSceneByName(sceneName);
        if (!scene) return false;
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (root->activeSelf()) return true;
        }
        return false;
    }

    std::map<std::string, int> loadedAtFrame;
    int doneCount = 0;
    int changes = 0;
};

TEST_F(ScenesManagerTest, LoadsOnePlacePerFrameAndRunsTheDoneActionOnce) {
    ScenesManager& scenes = Preload(kSpringDusk);
    ASSERT_EQ(1, doneCount);
    // The size is settled before the lookups below, because operator[] on a map adds a 0 for a
    // missing name and the frame sums would then compare invented numbers.
    ASSERT_EQ(3u, loadedAtFrame.size());
    EXPECT_EQ(loadedAtFrame[kSpringDusk[0]] + 1, loadedAtFrame[kSpringDusk[1]]);
    EXPECT_EQ(loadedAtFrame[kSpringDusk[1]] + 1, loadedAtFrame[kSpringDusk[2]]);
    EXPECT_EQ(3, scenes.loadedCount);
    EXPECT_EQ(kSpringDusk, scenes.ActivedScenes);

    // Each place's camera is its own scene's, and every place starts hidden.
    for (int place = 0; place < 3; ++place) {
        engine::Camera* camera = scenes.GetSceneCamera(place);
        ASSERT_NE(nullptr, camera) << place;
        EXPECT_EQ(kSpringDusk[static_cast<std::size_t>(place)], camera->gameObject()->scene()->name());
        EXPECT_FALSE(AnyRootActive(kSpringDusk[static_cast<std::size_t>(place)])) << place;
    }
    // Places run from 0 to 2, so 3 is the first index past the end; it gives null.
    EXPECT_EQ(nullptr, scenes.GetSceneCamera(3));

    // The event objects, with the wood pile and the merchant hidden.
    ASSERT_NE(nullptr, scenes.GetWood());
    EXPECT_EQ("Wood", scenes.GetWood()->gameObject()->name());
    EXPECT_FALSE(scenes.GetWood()->gameObject()->activeSelf());
    ASSERT_NE(nullptr, scenes.GetBusinessman());
    EXPECT_FALSE(scenes.GetBusinessman()->gameObject()->activeSelf());
    ASSERT_NE(nullptr, scenes.GetAnimal());
    ASSERT_NE(nullptr, scenes.GetBManPop());
    EXPECT_EQ("popbg", scenes.GetBManPop()->gameObject()->name());
    ASSERT_NE(nullptr, scenes.GetVisitor());
    EXPECT_EQ("KR", scenes.GetVisitor()->gameObject()->name());
}

TEST_F(ScenesManagerTest, AMissingSceneFallsBackToRow10000AndTheBootGoesOn) {
    ScenesManager& scenes = Preload({"FrontYard_Nowhere", kSpringDusk[1], kSpringDusk[2]});
    EXPECT_EQ(1, doneCount);
    EXPECT_EQ("FrontYard_Spring_Day_Clear", scenes.ActivedScenes[0]);
    ASSERT_NE(nullptr, scenes.GetSceneCamera(0));
    EXPECT_EQ("FrontYard_Spring_Day_Clear", scenes.GetSceneCamera(0)->gameObject()->scene()->name());
}

TEST_F(ScenesManagerTest, ASceneFileThatDoesNotBuildFallsBackToo) {
    // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
    // before Preload asks for it. Unlike in the test above the file exists, and the load fails on
    // its content.
    std::ofstream(app_->resources().root() / "Scenes" / "FrontYard_Broken.json") << "{\"objects\": [";
    ScenesManager& scenes = Preload({"FrontYard_Broken", kSpringDusk[1], kSpringDusk[2]});
    EXPECT_EQ(1, doneCount);
    EXPECT_EQ("FrontYard_Spring_Day_Clear", scenes.ActivedScenes[0]);
    EXPECT_NE(nullptr, scenes.GetSceneCamera(0));
}

TEST_F(ScenesManagerTest, APlaceWithoutAnyLoadableSceneStaysEmptyButTheDoneActionStillRuns) {
    // The fallback's house is asked for twice: refused the second time, and
    // the backyard has no scene at all.
    ScenesManager& scenes = Preload({"House_Spring_Day", "House_Spring_Day", "Backyard_Nowhere"});
    EXPECT_EQ(1, doneCount);
    EXPECT_EQ(1, Count("House_Spring_Day")) << "a duplicate name is never loaded twice";
    // Place 0 took the scene first, so it has a camera although the name belongs to a house: the
    // place follows from the position in the list, not from the name. Place 1 asked for the same
    // name and is left without a camera.
    EXPECT_NE(nullptr, scenes.GetSceneCamera(0));
    EXPECT_EQ(nullptr, scenes.GetSceneCamera(1));
    EXPECT_EQ("Backyard_Spring_Day_Clear", scenes.ActivedScenes[2]);
    EXPECT_NE(nullptr, scenes.GetSceneCamera(2));
}

TEST_F(ScenesManagerTest, UnInitDropsTheSubscriptionSoLaterLoadsFindNoManager) {
    ScenesManager& scenes = Preload(kSpringDusk);
    scenes.UnInit();
    EXPECT_EQ(nullptr, ScenesManager::Existing());
    // A scene that finishes loading after the restart reaches no dead manager.
    app_->sceneManager().LoadSceneAsync("FrontYard_Winter_Night_Fog", engine::LoadSceneMode::Additive);
    Step(3);
    EXPECT_EQ(1, Count("FrontYard_Winter_Night_Fog"));
    // And a new manager starts clean.
    ScenesManager& fresh = *ScenesManager::Instance();
    EXPECT_TRUE(fresh.ActivedScenes.empty());
    EXPECT_EQ(nullptr, fresh.GetSceneCamera(-1));
}

TEST_F(ScenesManagerTest, SwitchingPlacesShowsOneAndPlaysItsAmbientSound) {
    Wake();
    // An audio manager with a music source, as the main scene gives it.
    engine::GameObject* audioObject = engine::GameObject::Create("SoundManager");
    AudioManager* audio = audioObject->AddComponent<AudioManager>();
    audio->musicAudio = engine::GameObject::Create("Music", audioObject->transform())->AddComponent<engine::AudioSource>();
    ScenesManager& scenes = Preload(kSpringDusk);
    // Registered after Preload, so changes counts just the events of the two switches below. The
    // base TearDown clears the event system while this fixture still exists.
    KEventSystem::RegisterEvent(GameSystemEvents::ChangeScene,
                                OnEvent::Keyed("changes", [this](int, const engine::Payload&) { ++changes; }));

    scenes.SetSceneActive(0, true);
    EXPECT_TRUE(AnyRootActive(kSpringDusk[0]));
    EXPECT_EQ(kSpringDusk[0], app_->sceneManager().GetActiveScene()->name());
    // CurScene counts from 1 while SetSceneActive takes a place from 0: place 0 reads back as 1
    // and place 1 as 2. LastScene below uses the same count.
    EXPECT_EQ(1, scenes.CurScene());
    EXPECT_EQ(1, changes);
    ASSERT_NE(nullptr, audio->musicAudio->clip());
    // Season, time and weather of this start are 1, 1, 1 (no calendar yet): row 10101.
    EXPECT_EQ("amb_yard_day", audio->musicAudio->clip()->name());

    scenes.SetSceneActive(1, true);
    EXPECT_FALSE(AnyRootActive(kSpringDusk[0])) << "the place left is hidden";
    EXPECT_TRUE(AnyRootActive(kSpringDusk[1]));
    EXPECT_EQ(2, scenes.CurScene());
    EXPECT_EQ(1, scenes.LastScene());
    EXPECT_EQ(2, changes);
}

TEST_F(ScenesManagerTest, WithoutARowForTheCalendarTheAmbientSoundComesFromRow10000) {
    Wake();
    engine::GameObject* audioObject = engine::GameObject::Create("SoundManager");
    AudioManager* audio = audioObject->AddComponent<AudioManager>();
    audio->musicAudio = engine::GameObject::Create("Music", audioObject->transform())->AddComponent<engine::AudioSource>();
    ScenesManager& scenes = Preload(kSpringDusk);
    // Winter nights have rows of their own (a crackling fire in the house);
    // no weather 8 exists, so the fallback row's sounds must play instead.
    TimeSystem* time = TimeSystem::Instance();
    WeatherSystem* weather = WeatherSystem::Instance();
    ASSERT_NE(nullptr, time);
    ASSERT_NE(nullptr, weather);
    // Set by hand after the places have loaded, so the scenes stay those of kSpringDusk and it is
    // the choice of the ambient sound that meets weather 8.
    time->_SeasonType = 4;
    time->_TimeType = 3;
    weather->_WeatherType = 8;
    // The three clips differ, so a clip left over from the place before would fail the next
    // comparison.
    const std::pair<int, const char*> places[] = {{0, "amb_yard_day"}, {1, "amb_house_quiet"}, {2, "amb_backyard_day"}};
    for (const auto& [place, clip] : places) {
        scenes.SetSceneActive(place, true);
        ASSERT_NE(nullptr, audio->musicAudio->clip()) << place;
        EXPECT_EQ(clip, audio->musicAudio->clip()->name()) << place;
    }
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

class GeneratedScenesTest : public WorldTest {};

// Every scene the tables name builds cleanly: known components, references
// that find their objects, controllers and clips that load.
TEST_F(GeneratedScenesTest, EveryPlaceSceneLoadsWithoutAWarning) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WOODCARVER_SCENES_ROOT) / "Scenes")) {
        names.push_back(entry.path().stem().string());
    }
    // Guards the loop below, which would pass without testing anything if the directory were
    // empty. Each entry of the directory counts, so adding or removing a scene means changing this
    // number.
    ASSERT_EQ(84u, names.size());
    engine::LogCapture log;
    for (const auto& name : names) {
        ASSERT_TRUE(app_->sceneManager().LoadScene(name, engine::LoadSceneMode::Additive)) << name;
        // Two frames are run so that warnings from the scene's first frames are caught as well as
        // those from building it.
        Step(2);
        ASSERT_NE(nullptr, app_->sceneManager().GetSceneByName(name)) << name;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(engine::LogSeverity::Info, line.severity) << name << ": " << line.text;
        }
        // Cleared after each scene, or a warning would be reported again under the names of the
        // scenes that follow.
        log.Clear();
        app_->sceneManager().UnloadSceneAsync(name);
        Step();
    }
}

}  // namespace
}  // namespace worldtest
