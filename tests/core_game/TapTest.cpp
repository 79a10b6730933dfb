// Taps on scene objects: what counts as a tap, what blocks it, and which
// kinds the tutorial's mask lets through.
#include <functional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/ScenesManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/scene3d/physics/BoxCollider.h"

namespace gametest {
namespace {

// The camera looks straight at the world origin, so the mail item placed there lies under this
// pixel.
constexpr engine::Vector2 kCentre{540.0f, 960.0f};

// Moves sideways only, so the argument is also the distance from the centre in pixels.
engine::Vector2 Right(float pixels) { return {kCentre.x + pixels, kCentre.y}; }

class TapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartUp();
        // The delta is set after StartUp, so the start-up runs at the fixture's own pace and the
        // gestures at 0.01 s a frame. The 0.2 s wait after a block is then 20 frames.
        app_->manualClock()->SetFrameDelta(0.01);
        Watch(GameSystemEvents::SceneButtonClick);

        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera_ = eye->AddComponent<engine::Camera>();
        camera_->SetOrthographic(true);
        camera_->SetOrthographicSize(5.0f);
        ScenesManager* places = engine::GameObject::Create("Places")->AddComponent<ScenesManager>();
        // The camera list and the index belong together: index 0 picks the one camera that the
        // rays are cast through.
        places->sceneCameras = {engine::Ref<engine::Camera>(camera_)};
        places->_CurIndex = 0;
        ScenesManager::Instance();

        Place(NPCType::MailSystem, {0.0f, 0.0f, 0.0f});
        // Under the screen's bottom-left pixel, the press position (0, 0).
        const engine::Vector3 corner = camera_->ScreenToWorldPoint({0.0f, 0.0f, 10.0f});
        // The camera stands at z = -10, so a depth of 10 puts this item at z = 0, in the same
        // plane as the first one.
        Place(NPCType::Bookrack, corner);
    }

    // A tap needs both components: the collider is what the ray can hit, and CanClickItem carries
    // the kind that the click event reports.
    void Place(NPCType kind, engine::Vector3 at) {
        engine::GameObject* object = engine::GameObject::Create("Item");
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>();
        object->AddComponent<CanClickItem>()->buttonType = kind;
    }

    void Play(engine::InputScript script) {
        // The frame count has to be read before the script is moved away. Two more frames are
        // stepped so that the last input is handled before the test looks at the clicks.
        const int frames = static_cast<int>(script.frameCount()) + 2;
        engine::InputSystem::For(*app_).Play(std::move(script));
        Step(frames);
    }

    // Lists the kinds in the order of the events, collected since SetUp. Clicks of an earlier Play
    // in the same test are therefore still included. A payload without a kind shows up as All,
    // which no expectation here contains.
    std::vector<NPCType> Clicks() const {
        std::vector<NPCType> kinds;
        for (const engine::Payload& payload : PayloadsOf(GameSystemEvents::SceneButtonClick)) {
            kinds.push_back(engine::PayloadGetOr<NPCType>(payload, 0, NPCType::All));
        }
        return kinds;
    }

    engine::Camera* camera_ = nullptr;
};

struct GestureCase {
    const char* name;
    // A function rather than a finished script, so each test builds its own and can move it into
    // the input system.
    std::function<engine::InputScript()> gesture;
    std::vector<NPCType> clicks;
};

class TapGesture : public TapTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(TapGesture, CountsAsListed) {
    Play(GetParam().gesture());
    EXPECT_EQ(GetParam().clicks, Clicks());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapGesture,
    ::testing::Values(
        GestureCase{"Tap", [] { return engine::InputScript().Tap(kCentre); }, {NPCType::MailSystem}},
        GestureCase{"HeldTwoPixelsAway",
                    [] { return engine::InputScript().Press(kCentre).MoveTo(Right(2.0f)).Release(Right(2.0f)); },
                    {NPCType::MailSystem}},
        GestureCase{"HeldJustBeyondTwoPixels",
                    [] { return engine::InputScript().Press(kCentre).MoveTo(Right(2.01f)).Release(Right(2.01f)); },
                    {}},
        // The last held position decides; the ray goes through the release.
        GestureCase{"HeldCloseReleasedFarther",
                    [] { return engine::InputScript().Press(kCentre).MoveTo(Right(1.0f)).Release(Right(40.0f)); },
                    {NPCType::MailSystem}},
        GestureCase{"Drag", [] { return engine::InputScript().Drag(kCentre, Right(300.0f), 5); }, {}},
        GestureCase{"TapOnTheOriginPixel", [] { return engine::InputScript().Tap({0.0f, 0.0f}); },
                    {NPCType::Bookrack}},
        GestureCase{"TapOnNothing", [] { return engine::InputScript().Tap({540.0f, 1700.0f}); }, {}},
        GestureCase{"TwoTaps", [] { return engine::InputScript().Tap(kCentre).Wait(2).Tap({0.0f, 0.0f}); },
                    {NPCType::MailSystem, NPCType::Bookrack}}),
    [](const ::testing::TestParamInfo<GestureCase>& test) { return std::string(test.param.name); });

// The same tap is played twice, and just the mask differs between them. As the clicks add up, a
// single entry at the end also confirms that the first tap gave none.
TEST_F(TapTest, TheMaskLetsOnlyItsKindsThrough) {
    GameManager::EventMask = {NPCType::MakeButton};
    Play(engine::InputScript().Tap(kCentre));
    EXPECT_TRUE(Clicks().empty());
    GameManager::EventMask.push_back(NPCType::MailSystem);
    Play(engine::InputScript().Tap(kCentre));
    EXPECT_EQ(std::vector<NPCType>{NPCType::MailSystem}, Clicks());
}

// Taps stay blocked 0.2 s of real time after any block (frames of 0.01 s:
// the block's frame, then the waiting frames, then the press and the release).
struct UnblockCase {
    const char* name;
    // With 17 waiting frames, the press and the release bring the time to 19 frames, 0.19 s, which
    // is too short. With 20, the wait alone already fills 0.2 s.
    int framesBeforeThePress;
    bool counts;
};

class TapAfterABlock : public TapTest, public ::testing::WithParamInterface<UnblockCase> {};

TEST_P(TapAfterABlock, WaitsTheUnblockTime) {
    GameManager::ClickEventMask = true;
    // One frame has to pass while the block is on. Set and cleared between two frames, it would
    // never be seen, and no waiting time would start.
    Step();
    GameManager::ClickEventMask = false;
    Play(engine::InputScript().Wait(GetParam().framesBeforeThePress).Tap(kCentre));
    EXPECT_EQ(GetParam().counts ? 1u : 0u, Clicks().size());
}

INSTANTIATE_TEST_SUITE_P(Table, TapAfterABlock,
                         ::testing::Values(UnblockCase{"ReleasedAfter019", 17, false},
                                           UnblockCase{"ReleasedAfter021", 20, true}),
                         [](const ::testing::TestParamInfo<UnblockCase>& test) { return std::string(test.param.name); });

TEST_F(TapTest, AFadeIgnoresTapsButStartsNoWait) {
    FadeCtrl::Fading = true;
    Play(engine::InputScript().Tap(kCentre));
    EXPECT_TRUE(Clicks().empty());
    FadeCtrl::Fading = false;
    // This tap follows the end of the fade directly and counts, whereas after ClickEventMask the
    // same tap would still fall within the 0.2 s.
    Play(engine::InputScript().Tap(kCentre));
    EXPECT_EQ(1u, Clicks().size());
}

TEST_F(TapTest, AReleaseWhosePressWasBlockedIsNoTap) {
    GameManager::ClickEventMask = true;
    // Played directly instead of through Play, because the block has to be lifted while the script
    // is running.
    engine::InputSystem::For(*app_).Play(engine::InputScript().Press(kCentre).Wait(30).Release(kCentre));
    Step(2);
    GameManager::ClickEventMask = false;
    // The release comes some 30 frames, or 0.3 s, after the press, so the 0.2 s wait is over by
    // then. What stops the tap is that its press fell within the block. The 42 frames stepped in
    // all cover the whole script.
    Step(40);
    EXPECT_TRUE(Clicks().empty());
}

}  // namespace
}  // namespace gametest
