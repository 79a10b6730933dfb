// The 3D places have no real drawing: what a scene camera sees is drawn flat
// where it lands on screen, under the UI, and the UI's own camera sees none
// of it.
#include "engine/scene3d/assets/AssetLibrary.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/scene3d/render/MeshRenderer.h"
#include "engine/scene3d/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

class SceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        OpenWindow(400, 400);
    }

    // An orthographic camera at the origin looking down +z, 10 world units tall on screen.
    Camera* MakeCamera(const std::string& name = "PlaceCamera") {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        return camera;
    }

    // A mesh whose collider is a box of the given size (world units) at a place.
    MeshRenderer* MakeMesh(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetLocalPosition(at);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object->AddComponent<MeshRenderer>();
    }
};

TEST_F(SceneTest, MeshSeenByACameraIsALabelledBoxAtItsProjectedRectangle) {
    MakeCamera();
    MakeMesh("Mailbox", {-2.5f, 0.0f, 10.0f}, {2.0f, 4.0f, 1.0f});
    app->Step();
    const FrameImage frame = window->ReadFrame();
    // 40 pixels per world unit; centre (200, 200): the box spans x 60..140, y 120..280.
    const Rgba grey{140, 140, 140, 255};
    EXPECT_EQ(frame.At(130, 130), grey);
    EXPECT_TRUE(IsBackground(frame.At(150, 200)));
    EXPECT_TRUE(IsBackground(frame.At(100, 290)));
    EXPECT_GT(Count(frame, {62, 250, 138, 278}, [](Rgba p) { return p.r > 200; }), 10) << "no name label";
}

TEST_F(SceneTest, TintAndHidingAreHonoured) {
    MakeCamera();
    MeshRenderer* mesh = MakeMesh("Rug", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 1.0f});
    mesh->SetTintColor({1.0f, 0.0f, 0.0f, 1.0f});
    app->Step();
    Rgba centre = window->ReadFrame().At(200, 200);
    EXPECT_EQ(centre.r, 140);
    EXPECT_EQ(centre.g, 0);
    mesh->SetTintColor({1.0f, 0.0f, 0.0f, 0.0f});
    app->Step();
    EXPECT_TRUE(IsBackground(window->ReadFrame().At(200, 200))) << "a fully faded tint hides the model";
    mesh->SetEnabled(false);
    mesh->SetTintColor({1.0f, 1.0f, 1.0f, 1.0f});
    app->Step();
    EXPECT_TRUE(IsBackground(window->ReadFrame().At(200, 200)));
}

TEST_F(SceneTest, NearerObjectsDrawOverFartherOnesAndBehindTheCameraIsNotDrawn) {
    MakeCamera();
    MeshRenderer* near = MakeMesh("Near", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 1.0f});
    near->SetTintColor({0.0f, 1.0f, 0.0f, 1.0f});
    MeshRenderer* far = MakeMesh("Far", {0.0f, 0.0f, 20.0f}, {6.0f, 6.0f, 1.0f});
    far->SetTintColor({0.0f, 0.0f, 1.0f, 1.0f});
    MeshRenderer* behind = MakeMesh("Behind", {3.0f, 3.0f, -10.0f}, {1.0f, 1.0f, 1.0f});
    behind->SetTintColor({1.0f, 0.0f, 0.0f, 1.0f});
    app->Step();
    const FrameImage frame = window->ReadFrame();
    EXPECT_EQ(frame.At(200, 200).g, 140);
    EXPECT_EQ(frame.At(200 + 80, 200).b, 140);
    EXPECT_TRUE(IsBackground(frame.At(200 + 120, 200 + 120)));
}

TEST_F(SceneTest, SpriteRendererShowsItsPicture) {
    MakeCamera();
    GameObject* object = GameObject::Create("Sign");
    object->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
    // 16 pixels at 4 per unit: a 4-unit square, 160 pixels on screen.
    object->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    Sprite picture = *AssetLibrary::For(*app).LoadSprite("Textures/quadrants");
    picture.pixelsPerUnit = 4.0f;
    sprite->SetSprite(std::make_shared<const Sprite>(picture));
    app->Step();
    const FrameImage frame = window->ReadFrame();
    EXPECT_EQ(frame.At(140, 260), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(260, 140), (Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(IsBackground(frame.At(100, 100)));
}

TEST_F(SceneTest, UiDrawsOverThePlaceAndItsCameraSeesNoneOfIt) {
    MakeCamera();
    MakeMesh("House", {0.0f, 0.0f, 10.0f}, {8.0f, 8.0f, 1.0f});
    // The UI's camera looks at the same mesh; were it taken for a scene camera it would draw it a second time, larger.
    Camera* uiCamera = MakeCamera("UICamera");
    uiCamera->SetOrthographicSize(2.0f);
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
    MakeRect("Bar", canvas->transform(), {0, 0}, {100, 100})->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
    app->Step();
    const FrameImage frame = window->ReadFrame();
    EXPECT_EQ(frame.At(200, 200), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(frame.At(200 + 120, 200), (Rgba{140, 140, 140, 255}));
    EXPECT_TRUE(IsBackground(frame.At(200 + 180, 200 + 180))) << "drawn through the UI camera";
}

}  // namespace
}  // namespace engine::testing
