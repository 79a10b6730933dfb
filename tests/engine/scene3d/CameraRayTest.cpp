/*
 * Checks the camera's conversions between world and screen, the rays it casts into box colliders,
 * and the visibility and tint of renderers. The fixture fixes the screen at 1000 by 500 before
 * creating the Application, so expected pixels can be worked out by hand. Tests build a camera and
 * boxes, turn a screen point into a ray and pass it to Physics::Raycast. The screen size is shared
 * state outside the Application, which is why the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/io/Screen.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/scene3d/physics/Physics.h"
#include "engine/scene3d/render/MeshRenderer.h"

namespace engine::testing {
namespace {

class CameraRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution({1000, 500, 60});
        app = std::make_unique<Application>();
    }
    void TearDown() override {
        // The application goes first, so that its objects are gone before the screen changes under
        // them.
        app.reset();
        Screen::SetResolution(Resolution{});
    }
    // The position is the centre of the box, so a unit box at z 10 has its front face at 9.5.
    BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1}) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    Camera* MakeCamera(bool orthographic) {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(5);
        // With 90 degrees the visible half-height equals the depth, and the 2:1 screen makes the
        // half-width twice the depth.
        camera->SetFieldOfView(90);
        return camera;
    }
    std::unique_ptr<Application> app;
};

// Compares each component by itself, so the tolerance is not a distance between the points.
bool NearV(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

TEST_F(CameraRayTest, WorldToScreenAndBackAgreeForBothProjections) {
    for (bool orthographic : {true, false}) {
        Camera* camera = MakeCamera(orthographic);
        // An off-centre position and a yaw keep sign or axis mistakes from cancelling out.
        camera->transform()->SetPosition({1, 2, -10});
        camera->SetYaw(30);
        const Vector3 world{2, 3, 5};
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // The z of the screen point carries the depth; without it the way back to one world point
        // would be undetermined.
        EXPECT_TRUE(NearV(camera->ScreenToWorldPoint(screen), world)) << orthographic;
        // Removes the camera at once, so the next projection starts without it.
        DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraRayTest, ScreenCentreLooksStraightAhead) {
    Camera* camera = MakeCamera(false);
    const Ray ray = camera->ScreenPointToRay(Vector2{500, 250});
    EXPECT_TRUE(NearV(ray.direction, {0, 0, 1}));
    // With a 90-degree view the top edge of the screen is 45 degrees up.
    const Ray up = camera->ScreenPointToRay(Vector2{500, 500});
    EXPECT_NEAR(up.direction.y, up.direction.z, 1e-4);
    // At depth 10 the view reaches 10 up and 20 sideways, so y 10 lands on the top edge at 500 and
    // x 20 on the right edge at 1000.
    EXPECT_TRUE(NearV(camera->WorldToScreenPoint({0, 10, 10}), {500, 500, 10}, 1e-2f));
    EXPECT_TRUE(NearV(camera->WorldToScreenPoint({20, 0, 10}), {1000, 250, 10}, 1e-2f));
}

TEST_F(CameraRayTest, RayThroughATapHitsTheNearestEnabledCollider) {
    Camera* camera = MakeCamera(false);
    BoxCollider* far = Box("Far", {0, 0, 20}, {4, 4, 4});
    BoxCollider* near = Box("Near", {0, 0, 10});
    // Spans x 5.5 to 6.5, so the ray down the middle passes it by.
    Box("Aside", {6, 0, 10});
    const Ray ray = camera->ScreenPointToRay(Vector2{500, 250});
    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), near->gameObject());
    // The ray starts on the near clip plane, not at the camera, so that offset is added back to
    // reach the front face at 9.5.
    EXPECT_NEAR(hit->distance + camera->nearClipPlane(), 9.5f, 1e-3);
    EXPECT_TRUE(NearV(hit->normal, {0, 0, -1}));

    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->gameObject(), far->gameObject());
    // Switches off the whole object, where the line for the near box only disabled the component;
    // both have to hide a collider from rays.
    far->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    near->SetEnabled(true);
    // Only the near box is left on the ray: the far object is still inactive.
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
}

TEST_F(CameraRayTest, CollidersAddedAtRunTimeFollowTheirObject) {
    Camera* camera = MakeCamera(true);
    GameObject* rug = GameObject::Create("Rug");
    rug->transform()->SetPosition({3, 0, 10});
    rug->transform()->SetLocalScale({2, 2, 2});
    // A unit box scaled by 2 has half-size 1, so after a 45 degree turn its corners reach about
    // 1.414 along x and z.
    rug->transform()->SetEulerAngles({0, 45, 0});
    // Nothing is hit before the collider exists, so the later hit can only come from the added
    // component.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint({3, 0, 10}))));
    rug->AddComponent<BoxCollider>();
    auto hit = Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint({3, 0, 10})));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), rug);
    // Scaled by 2 and turned 45 degrees: the box reaches sqrt(2) towards the camera.
    EXPECT_NEAR(hit->point.z, 10 - std::sqrt(2.0f), 1e-3);
    // Just beyond the scaled box's corner there is nothing.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint({3 + 1.5f, 0, 10}))));
}

TEST_F(CameraRayTest, YawKeepsTheOtherAngles) {
    Camera* camera = MakeCamera(false);
    camera->transform()->SetEulerAngles({20, 137.312f, 0});
    camera->SetYaw(103.816f);
    EXPECT_NEAR(camera->yaw(), 103.816f, 1e-3);
    // The pitch of 20 has to survive, which a setter that rebuilt the rotation from yaw alone
    // would lose.
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 20, 1e-3);
}

TEST_F(CameraRayTest, RendererShowsHidesAndTintsItsOwnMaterial) {
    GameObject* original = GameObject::Create("Mate");
    auto* renderer = original->AddComponent<MeshRenderer>();
    renderer->SetTintColor({1, 1, 1, 0.25f});
    GameObject* copy = Instantiate(original);
    auto* copied = copy->GetComponent<MeshRenderer>();
    copied->SetTintColor({1, 1, 1, 1});
    // The copy's tint was changed after Instantiate, so a material shared between the two would
    // show 1 here.
    EXPECT_NEAR(renderer->tintColor().a, 0.25f, 1e-6);
    EXPECT_NEAR(copied->tintColor().a, 1.0f, 1e-6);
    EXPECT_TRUE(renderer->isVisible());
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
}  // namespace engine::testing
