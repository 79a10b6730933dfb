/*
 * Prepares the surroundings the yard tests share and gives them a scripted pointer. SetUp swaps in
 * a headless audio backend, starts the online fixture and points the front yard's hooks at
 * recorders in the fixture; TearDown undoes this. LoadPlaces then sets the state record, builds
 * the fade canvas and loads three places, which has to happen before a yard panel opens. The
 * pointer helpers aim at an object's middle on the screen and step two frames, so the input has
 * been handled when they return.
 */
#include "YardTest.h"

#include "core/localisation/InstallFrameworkHooks.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/ScenesManager.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/manager/KUIManager.h"
#include "screens/ScreensSetup.h"
#include "screens/frontyard/FrontYardHooks.h"

namespace yardtest {

void YardTest::SetUp() {
    auto backend = std::make_unique<engine::HeadlessAudioBackend>();
    // Ownership moves into Install on the next line, so this plain pointer is kept for sounds().
    // It is good only until TearDown puts the previous backend back.
    audio = backend.get();
    // Comes before the base set-up so that the headless backend is already in place when the game
    // starts.
    previousBackend_ = engine::AudioBackend::Install(std::move(backend));
    OnlineTest::SetUp();
    ScreensSetup::RegisterComponents();
    InstallFrameworkHooks();
    app_->resources().AddRoot(WOODCARVER_SCENES_ROOT);
    // In the game these live in the main scene, which a change of place never
    // hides; here they are kept out of the default scene that it does hide.
    engine::DontDestroyOnLoad(gameSetting_->gameObject());
    SetLanguage(0);
    // The hooks are static while the lambdas capture this fixture, so they must not outlive it;
    // TearDown resets them for that reason.
    FrontYardHooks::openHouse = [this] { ++housesOpened; };
    FrontYardHooks::openDeveloperPanel = [this] { ++developerPanels; };
    FrontYardHooks::showClickTips = [this](const std::string& content, bool enabled) {
        tips.push_back({content, enabled});
    };
    FrontYardHooks::showCaptions = [this](std::vector<std::string> lines, std::function<void()> onEnd) {
        captions.push_back({std::move(lines), std::move(onEnd)});
    };
}

void YardTest::TearDown() {
    // The base goes first, while the hooks and the audio backend are still there for anything that
    // uses them as it shuts down.
    OnlineTest::TearDown();
    FrontYardHooks::Reset();
    // Static as well: a test that ends in the middle of a fade would leave it true for the next
    // one.
    FadeCtrl::Fading = false;
    engine::AudioBackend::Install(std::move(previousBackend_));
}

void YardTest::SetLanguage(int language) { GameInnerSetting::Instance().language = language; }

void YardTest::LoadPlaces(const GameSystemInfo& info) {
    GameManager& game = Game();
    game.GameInfo = info;
    engine::GameObject* fade = engine::GameObject::Create("FadeCanvas");
    fade->AddComponent<engine::Canvas>();
    engine::GameObject* image = engine::GameObject::Create("Fade");
    image->AddComponent<engine::RectTransform>();
    image->transform()->SetParent(fade->transform());
    engine::Image* fadeImage = image->AddComponent<engine::Image>();
    // Starts disabled, so the screen is not covered before the first fade.
    fadeImage->SetEnabled(false);
    fade->AddComponent<FadeCtrl>()->fadeImage = fadeImage;
    // A change of place hides the default scene, and the fade has to go on working across that
    // change.
    engine::DontDestroyOnLoad(fade);

    bool done = false;
    ScenesManager::Instance()->PreLoadSceneAsync(
        {"FrontYard_Spring_Day_Clear", "House_Spring_Day", "Backyard_Spring_Day_Clear"}, [&done] { done = true; });
    // Stops as soon as loading reports back, with 30 frames as the limit so that a load that never
    // ends fails instead of hanging.
    for (int frame = 0; frame < 30 && !done; ++frame) Step();
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for the
    // pointer helpers below.
    ASSERT_TRUE(done) << "the places did not load";
}

engine::Vector2 YardTest::ScreenPointOf(engine::GameObject* object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rect->GetWorldCorners();
    // Half the sum of two opposite corners is the centre wherever the pivot lies: (0, 0) and (200,
    // 100) give (100, 50).
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    return engine::RectTransformUtility::WorldToScreenPoint(KUIManager::Instance()->UICamera(), middle);
}

void YardTest::TapOn(engine::GameObject* object) {
    ASSERT_TRUE(object);
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(ScreenPointOf(object)));
    Step(2);
}

void YardTest::PressOn(engine::GameObject* object) {
    ASSERT_TRUE(object);
    // The press stays held until ReleaseAt, so a test can look at what shows in between or drag
    // with MoveTo.
    engine::InputSystem::For(*app_).Play(engine::InputScript().Press(ScreenPointOf(object)));
    Step(2);
}

void YardTest::ReleaseAt(engine::Vector2 point) {
    engine::InputSystem::For(*app_).Play(engine::InputScript().Release(point));
    Step(2);
}

void YardTest::MoveTo(engine::Vector2 point) {
    engine::InputSystem::For(*app_).Play(engine::InputScript().MoveTo(point));
    Step(2);
}

std::vector<std::string> YardTest::sounds() const {
    std::vector<std::string> played;
    // One entry per voice, so a clip held by two voices is listed twice.
    for (const auto& [id, voice] : audio->voices()) played.push_back(voice.clip);
    return played;
}

}  // namespace yardtest
