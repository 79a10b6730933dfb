// The tutorial's darkening image drawn with its hole: clear inside the
// circle or rectangle its material describes, darkened outside, and the
// hole following the material from one frame to the next (as it shrinks
// onto its target) without anything else on the screen changing.
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/SpotlightHole.h"

namespace engine::testing {
namespace {

// The white under the darkening, and the darkening's colour over white.
constexpr float kDarkAlpha = 0.7f;
bool Clear(Rgba p) { return p.r > 245 && p.g > 245 && p.b > 245; }
bool Dark(Rgba p) { return std::abs(p.r - 77) <= 3 && std::abs(p.g - 77) <= 3 && std::abs(p.b - 77) <= 3; }

class SpotlightTest : public RenderTest {
protected:
    // A white screen under a full-screen darkening drawn by the shader.
    void Build(const std::string& shader) {
        OpenWindow(375, 667);
        Canvas* canvas = MakeCanvas();
        Stretch(MakeRect("White", canvas->transform(), {}, {}))->SetColor(Color::White());
        mask = Stretch(MakeRect("Mask", canvas->transform(), {}, {}));
        mask->SetColor({0.0f, 0.0f, 0.0f, kDarkAlpha});
        material = Material::Create(shader);
        mask->SetMaterial(material);
    }
    static Image* Stretch(Image* image) {
        auto* rt = image->rectTransform();
        rt->SetAnchorMin({0.0f, 0.0f});
        rt->SetAnchorMax({1.0f, 1.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        return image;
    }
    // The screen pixel of a canvas point (750 units across 375 pixels, origin in the middle).
    static Vector2 Pixel(Vector2 canvasPoint) {
        return {static_cast<float>(Screen::Width()) * 0.5f + canvasPoint.x * 0.5f,
                static_cast<float>(Screen::Height()) * 0.5f + canvasPoint.y * 0.5f};
    }
    Rgba At(const FrameImage& frame, Vector2 canvasPoint) const {
        const Vector2 p = Pixel(canvasPoint);
        return frame.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    Image* mask = nullptr;
    MaterialPtr material;
};

struct HoleCase {
    const char* name;
    const char* shader;
    Vector2 centre;
    float radius;      // circle
    Vector2 halfSize;  // rectangle
    std::vector<Vector2> clearAt;  // canvas points
    std::vector<Vector2> darkAt;
};

class HoleShapes : public SpotlightTest, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(HoleShapes, ClearInsideTheHoleAndDarkOutside) {
    const HoleCase& hole = GetParam();
    Build(hole.shader);
    material->SetVector("_Center", {hole.centre.x, hole.centre.y, 0.0f, 0.0f});
    material->SetFloat("_Slider", hole.radius);
    material->SetFloat("_SliderX", hole.halfSize.x);
    material->SetFloat("_SliderY", hole.halfSize.y);
    app->Step();
    const FrameImage frame = window->ReadFrame();
    ASSERT_FALSE(frame.empty());
    for (const Vector2& point : hole.clearAt) {
        const Rgba p = At(frame, point);
        EXPECT_TRUE(Clear(p)) << "(" << point.x << ", " << point.y << ") is " << int(p.r) << " inside the hole";
    }
    for (const Vector2& point : hole.darkAt) {
        const Rgba p = At(frame, point);
        EXPECT_TRUE(Dark(p)) << "(" << point.x << ", " << point.y << ") is " << int(p.r) << " outside the hole";
    }
}

const Vector2 kC{100.0f, 60.0f};
INSTANTIATE_TEST_SUITE_P(
    Shapes, HoleShapes,
    ::testing::Values(
        HoleCase{"Circle", SpotlightHole::kCircleShader, kC, 80.0f, {},
                 {kC, kC + Vector2{70.0f, 0.0f}, kC + Vector2{0.0f, -70.0f}, kC + Vector2{48.0f, 48.0f}},
                 {kC + Vector2{90.0f, 0.0f}, kC + Vector2{0.0f, 90.0f}, kC + Vector2{60.0f, 60.0f}, {-360.0f, -640.0f},
                  {360.0f, 640.0f}}},
        // A rectangle hole is cut along the canvas's axes, corners included.
        HoleCase{"Rectangle", SpotlightHole::kRectShader, kC, 0.0f, {120.0f, 40.0f},
                 {kC, kC + Vector2{110.0f, 30.0f}, kC + Vector2{-110.0f, -30.0f}},
                 {kC + Vector2{130.0f, 0.0f}, kC + Vector2{0.0f, 50.0f}, kC + Vector2{0.0f, -50.0f}, {-360.0f, -640.0f}}},
        // No target: no hole, the whole screen darkened.
        HoleCase{"NoHole", SpotlightHole::kCircleShader, kC, 0.0f, {}, {}, {kC, {0.0f, 0.0f}, {-360.0f, -640.0f}}},
        // A hole as large as the screen (a shrink's start) leaves everything clear.
        HoleCase{"ScreenWide", SpotlightHole::kCircleShader, kC, 2000.0f, {},
                 {kC, {-370.0f, -660.0f}, {370.0f, 660.0f}}, {}}),
    [](const ::testing::TestParamInfo<HoleCase>& param) { return std::string(param.param.name); });

TEST_F(SpotlightTest, TheHoleFollowsItsMaterialFrameByFrame) {
    Build(SpotlightHole::kCircleShader);
    material->SetVector("_Center", {0.0f, 0.0f, 0.0f, 0.0f});
    material->SetFloat("_Slider", 300.0f);
    app->Step();
    EXPECT_TRUE(Clear(At(window->ReadFrame(), {200.0f, 0.0f})));

    // Shrinking: only the material changes, as the spotlight's animation does it.
    for (float radius : {200.0f, 120.0f, 60.0f}) {
        material->SetFloat("_Slider", radius);
        app->Step();
        const FrameImage frame = window->ReadFrame();
        EXPECT_TRUE(Clear(At(frame, {radius - 10.0f, 0.0f}))) << "radius " << radius;
        EXPECT_TRUE(Dark(At(frame, {radius + 10.0f, 0.0f}))) << "radius " << radius;
    }
    // The hole moves to a new target.
    material->SetVector("_Center", {-200.0f, 300.0f, 0.0f, 0.0f});
    app->Step();
    const FrameImage moved = window->ReadFrame();
    EXPECT_TRUE(Dark(At(moved, {0.0f, 0.0f})));
    EXPECT_TRUE(Clear(At(moved, {-200.0f, 300.0f})));

    // A spotlight that goes away leaves the plain screen.
    mask->gameObject()->SetActive(false);
    app->Step();
    EXPECT_TRUE(Clear(At(window->ReadFrame(), {0.0f, 0.0f})));
}

// Screen points map back to the canvas point they came from, on a scaled and offset canvas.
TEST(CanvasToScreenTest, UnmapUndoesMap) {
    CanvasToScreen mapping{{187.5f, 333.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
    for (const Vector2 p : {Vector2{0.0f, 0.0f}, Vector2{100.0f, -60.0f}, Vector2{-375.0f, 667.0f}}) {
        const Vector2 back = mapping.Unmap(mapping.Map(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    const CanvasToScreen flat{{1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(Vector2{}, flat.Unmap({5.0f, 5.0f})) << "a flat map gives the origin";
}

}  // namespace
}  // namespace engine::testing
