/*
 * Checks that a rectangle of the rendered window can be read back as RGB bytes. The fixture holds
 * an SDL session, opens a 40 by 80 window under the dummy driver and hands it to an application as
 * its renderer. One test draws a two-coloured screen, steps a frame and looks at the pixels; the
 * other takes away the camera or the window and expects no picture. The session has to outlive the
 * application, because the application owns the window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "devtools/testbehaviours/sdl/CameraUtil.h"
#include "engine/core/app/Application.h"
#include "engine/core/math/Color.h"
#include "engine/io/Screen.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

namespace {

// The capture reads the window's frame: drawn offscreen under SDL's dummy driver.
class CameraCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before the session
        // is acquired.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session = engine::SdlSession::Acquire(error);
        // The skip leaves SetUp() here with app still null; TearDown() runs all the same and its
        // resets accept that.
        if (!session) GTEST_SKIP() << error;
        engine::RegisterUiComponents();
        app = std::make_unique<engine::Application>();
        engine::SdlWindowOptions options;
        options.width = 40;
        options.height = 80;
        auto window = std::make_unique<engine::SdlWindowRenderer>(options);
        ASSERT_TRUE(window->Open()) << window->error();
        window->Attach(*app);
        app->SetRenderer(std::move(window));
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The application owns the window renderer, so it goes while SDL is still held by the
        // session.
        app.reset();
        session.reset();
        // The resolution is shared by the process; putting the default back keeps this window's
        // size out of later tests.
        engine::Screen::SetResolution(engine::Resolution{});
    }

    std::shared_ptr<engine::SdlSession> session;
    std::unique_ptr<engine::Application> app;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraCaptureTest, ReadsTheRectangleAsRgbRowsFromTheTop) {
    // A red lower half on a black screen.
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* half = engine::GameObject::CreateWith<engine::RectTransform>("Half", root->transform());
    auto* rect = static_cast<engine::RectTransform*>(half->transform());
    rect->SetAnchorMin({0, 0});
    // Anchors from (0, 0) to (1, 0.5) with no extra size cover exactly the lower 40 of the 80
    // rows.
    rect->SetAnchorMax({1, 0.5f});
    rect->SetSizeDelta({0, 0});
    half->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0, 0, 1));
    app->Step();

    // Two rows straddling the edge between black (top) and red (bottom).
    const auto texture = CameraUtil::CaptureCamera(camera, engine::Rect(10, 39, 4, 2));
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 2);
    // Three bytes per pixel with no padding between rows: 4 * 2 * 3 = 24 bytes, so the second row
    // starts at byte 12.
    ASSERT_EQ(texture->rgb.size(), 4u * 2u * 3u);
    EXPECT_LT(texture->rgb[0], 16);                       // top row: black
    EXPECT_GT(texture->rgb[4 * 3], 200);                  // bottom row: red
    // A low green value rules out white, which would pass the red check alone.
    EXPECT_LT(texture->rgb[4 * 3 + 1], 16);
}

TEST_F(CameraCaptureTest, NeedsACameraAndAWindow) {
    EXPECT_FALSE(CameraUtil::CaptureCamera(nullptr, engine::Rect(0, 0, 1, 1)).has_value());
    // The camera stays valid here; only the window whose frame would be read is gone.
    app->SetRenderer(std::make_unique<engine::HeadlessRenderer>());
    EXPECT_FALSE(CameraUtil::CaptureCamera(camera, engine::Rect(0, 0, 1, 1)).has_value());
}

}  // namespace
