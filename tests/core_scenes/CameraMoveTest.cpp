// The house camera: yaw limits both ways, the drag speed, the reset on
// enable, and no turning while a tutorial step guides.
#include "core/scenes/CameraMove.h"
#include "core/scenes/SceneHooks.h"
#include "core_world/WorldTest.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/core/app/Time.h"

namespace worldtest {
namespace {

class CameraMoveTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        app_->manualClock()->SetFrameDelta(0.02);
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        engine::GameObject* sn02 = engine::GameObject::Create("SN_02", rig->transform());
        window = engine::GameObject::Create("Pane", sn02->transform())->AddComponent<engine::BoxCollider>();
        cameraObject = engine::GameObject::Create("Camera", rig->transform());
        move = cameraObject->AddComponent<CameraMove>();
        Step();  // Start and one frame of 0.02 s
    }

    float Yaw() const { return cameraObject->transform()->eulerAngles().y; }

    engine::GameObject* cameraObject = nullptr;
    CameraMove* move = nullptr;
    engine::BoxCollider* window = nullptr;
};

TEST_F(CameraMoveTest, StartsAtTheDefaultYawAndDisablesTheWindowCollider) {
    EXPECT_NEAR(137.312f, Yaw(), 1e-3f);
    EXPECT_FALSE(window->enabled());
}

TEST_F(CameraMoveTest, DragsTurnAtTwoDegreesPerPixelSecondWithinTheLimits) {
    struct Case {
        float startYaw;
        float dx;
        float expected;
    } cases[] = {
        {137.312f, 100.0f, 133.312f},    // +100 px in a 0.02 s frame: -4 degrees
        {137.312f, -100.0f, 141.312f},
        {105.0f, 100.0f, 103.816f},      // clamped at the lower limit
        {170.0f, -100.0f, 171.479f},     // and at the upper one
        {103.816f, 10000.0f, 103.816f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(move->SetNewMailRotation(c.startYaw));
        move->SetRotation(c.dx);
        EXPECT_NEAR(c.expected, Yaw(), 1e-3f) << c.startYaw << " by " << c.dx;
    }
}

TEST_F(CameraMoveTest, PointerDragsTurnByTheHorizontalMovement) {
    move->SetStartPos(300, 500);
    move->SetMousePosition(350, 900);  // +50 px: -2 degrees
    EXPECT_NEAR(135.312f, Yaw(), 1e-3f);
    move->SetMousePosition(300, 100);  // back by 50 from the new start
    EXPECT_NEAR(137.312f, Yaw(), 1e-3f);
}

TEST_F(CameraMoveTest, NothingTurnsWhileGuidingOrTurnedOff) {
    SceneHooks::isGuiding = [] { return true; };
    move->SetRotation(100);
    EXPECT_FALSE(move->SetNewMailRotation(120));
    EXPECT_NEAR(137.312f, Yaw(), 1e-3f);
    SceneHooks::Reset();
    move->SetEnabled(false);
    move->SetRotation(100);
    EXPECT_FALSE(move->SetNewMailRotation(120));
    EXPECT_NEAR(137.312f, Yaw(), 1e-3f);
}

TEST_F(CameraMoveTest, EveryEnableGoesBackToTheDefaultYaw) {
    move->SetNewMailRotation(160);
    move->SetEnabled(false);  // turning off is not disabling the component
    move->SetEnabled(true);
    EXPECT_NEAR(160.0f, Yaw(), 1e-3f);
    cameraObject->SetActive(false);
    cameraObject->SetActive(true);
    EXPECT_NEAR(137.312f, Yaw(), 1e-3f);
}

}  // namespace
}  // namespace worldtest
