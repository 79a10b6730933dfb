// What the window draws, read back from the frame: rectangles where the
// canvas puts them at different window sizes, pictures the right way up,
// tinted and cropped by their fill, placeholders for missing or unreadable
// pictures, and screenshots.
#include <SDL_image.h>

#include <filesystem>

#include "engine/base/LogSink.h"
#include "engine/scene3d/assets/AssetLibrary.h"
#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

// One window size to run the placement test at. GoogleTest finds the PrintTo below by argument
// lookup, so it has to stay in the same namespace as this type.
struct WindowSize {
    int width;
    int height;
};

void PrintTo(const WindowSize& size, std::ostream* os) { *os << size.width << "x" << size.height; }

class RectanglePlacement : public RenderTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(RectanglePlacement, ColouredRectangleCoversItsScaledPixels) {
    OpenWindow(GetParam().width, GetParam().height);
    // The expected pixel box depends on the window size, so the test stops here if the window came
    // up with another one.
    ASSERT_EQ(Screen::Width(), GetParam().width);
    ASSERT_EQ(Screen::Height(), GetParam().height);
    Canvas* canvas = MakeCanvas();
    const Vector2 position{-200.0f, 100.0f};
    const Vector2 size{150.0f, 80.0f};
    MakeRect("Red", canvas->transform(), position, size)->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // One step of the application draws a frame, and ReadFrame returns that one. A change made
    // after the step shows only after another.
    app->Step();

    const FrameImage frame = window->ReadFrame();
    ASSERT_EQ(frame.width, GetParam().width);
    ASSERT_EQ(frame.height, GetParam().height);
    const PixelBox box = CanvasBox(position, size);
    // The small margins leave room for rounding in the colours but not for a blend with the
    // background.
    const auto red = [](Rgba p) { return p.r > 240 && p.g < 10 && p.b < 10; };
    // Inside, one pixel in from every edge, all red; one pixel out, nothing.
    const PixelBox inner{box.left + 1, box.bottom + 1, box.right - 1, box.top - 1};
    // Right and top are exclusive, so the area is the plain product: x 10 to 50 and y 20 to 40
    // hold 40 * 20 = 800 pixels. Top is the larger number because y counts upwards.
    const int innerArea = (inner.right - inner.left) * (inner.top - inner.bottom);
    EXPECT_EQ(Count(frame, inner, red), innerArea);
    // Four strips, two pixels wide, one along each side. The pixel directly at the edge is left
    // out because a scaled edge may fall inside it.
    for (const PixelBox& outside : {PixelBox{box.left - 3, box.bottom, box.left - 1, box.top},
                                    PixelBox{box.right + 1, box.bottom, box.right + 3, box.top},
                                    PixelBox{box.left, box.bottom - 3, box.right, box.bottom - 1},
                                    PixelBox{box.left, box.top + 1, box.right, box.top + 3}}) {
        EXPECT_EQ(Count(frame, outside, red), 0) << "red spills to x " << outside.left << ".." << outside.right << ", y "
                                                 << outside.bottom << ".." << outside.top;
    }
}

// One upright and one wide window, so the scaling is checked for both shapes.
INSTANTIATE_TEST_SUITE_P(Windows, RectanglePlacement,
                         ::testing::Values(WindowSize{375, 667}, WindowSize{1334, 750}),
                         [](const auto& param) {
                             // Gives names such as 375x667. GoogleTest allows letters, digits and
                             // underscores here, so the two numbers are joined by a letter.
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

TEST_F(RenderTest, LaterSiblingsDrawOverEarlierOnesAndAlphaBlends) {
    OpenWindow(375, 667);
    Canvas* canvas = MakeCanvas();
    MakeRect("Back", canvas->transform(), {0, 0}, {300, 300})->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // Same parent and same centre as Back, so creation order alone decides that it lies on top.
    MakeRect("Front", canvas->transform(), {0, 0}, {100, 100})->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    app->Step();
    const FrameImage frame = window->ReadFrame();
    // The middle of a 375 by 667 window, both halves rounded down.
    const Rgba centre = frame.At(187, 333);
    // Half white over blue: red is 0.5 * 255 + 0.5 * 0, about 128, and blue is 0.5 * 255 + 0.5 *
    // 255 = 255.
    EXPECT_NEAR(centre.r, 128, 3);
    EXPECT_NEAR(centre.b, 255, 3);
    // 60 pixels to the right is past the edge of Front but still on Back, so the blue must be
    // exact and unblended.
    const Rgba backOnly = frame.At(187 + 60, 333);
    EXPECT_EQ(backOnly, (Rgba{0, 0, 255, 255}));
}

// The window keeps drawing an idle screen from what it made of it once; a
// change after a long idle stretch is on the next frame.
TEST_F(RenderTest, AChangeAfterAnIdleStretchIsOnTheNextFrame) {
    OpenWindow(375, 667);
    Canvas* canvas = MakeCanvas();
    Image* square = MakeRect("Square", canvas->transform(), {0, 0}, {100, 100});
    square->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Many frames without a change, so that the drawing kept from the first one is really in use
    // before the colour is altered.
    app->StepFrames(30);
    EXPECT_EQ(window->ReadFrame().At(187, 333), (Rgba{255, 0, 0, 255}));
    square->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    // A single step: if the kept drawing were not renewed at once, the old red would still be
    // there.
    app->Step();
    EXPECT_EQ(window->ReadFrame().At(187, 333), (Rgba{0, 255, 0, 255}));
    app->StepFrames(30);
    // A different kind of change: the image keeps its colour and size, and its object is switched
    // off. The kept drawing has to go all the same.
    square->gameObject()->SetActive(false);
    app->Step();
    EXPECT_TRUE(IsBackground(window->ReadFrame().At(187, 333)));
}

TEST_F(RenderTest, PictureIsDrawnUprightAndTinted) {
    OpenWindow(375, 667);
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("Quadrants", canvas->transform(), {0, 0}, {400, 400});
    image->SetSprite(AssetLibrary::For(*app).LoadSprite("Textures/quadrants"));
    ASSERT_TRUE(image->sprite());
    app->Step();
    const PixelBox box = CanvasBox({0, 0}, {400, 400});
    // Moves the samples 20 pixels in from the corners, clear of the edges and deep inside each
    // quadrant.
    const int left = box.left + 20, right = box.right - 20, bottom = box.bottom + 20, top = box.top - 20;
    FrameImage frame = window->ReadFrame();
    // Four different colours reveal any turn: upside down would swap red with blue, and mirrored
    // would swap red with green.
    EXPECT_EQ(frame.At(left, top), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(right, top), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(left, bottom), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(right, bottom), (Rgba{255, 255, 255, 255}));

    // A white tint leaves the hues alone, so only the alpha acts: 255 * 0.5 is about 128 over the
    // nearly black background.
    image->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    app->Step();
    frame = window->ReadFrame();
    EXPECT_NEAR(frame.At(right, bottom).r, 128, 3);
    EXPECT_NEAR(frame.At(left, top).r, 128, 3);
    // Red keeps its hue when it fades; green stays near 0 because neither the picture nor the
    // background adds any here.
    EXPECT_LT(frame.At(left, top).g, 4);
}

TEST_F(RenderTest, HorizontalFillShowsThePartItKeepsUnsquashed) {
    OpenWindow(375, 667);
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("Bar", canvas->transform(), {0, 0}, {400, 400});
    image->SetSprite(AssetLibrary::For(*app).LoadSprite("Textures/quadrants"));
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    app->Step();
    const PixelBox box = CanvasBox({0, 0}, {400, 400});
    const FrameImage frame = window->ReadFrame();
    // The cut at one half lies here, so the samples are taken 10 pixels to either side of it. A
    // whole picture squeezed into the left half would show its green and white part just left of
    // the cut.
    const int middle = (box.left + box.right) / 2;
    // The kept left half shows the picture's left half (red over blue) at full size; the rest is empty.
    EXPECT_EQ(frame.At(middle - 10, box.top - 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(middle - 10, box.bottom + 20), (Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(IsBackground(frame.At(middle + 10, box.top - 20)));
}

// The name becomes part of the test name, the sprite is the path to load, and logged is a piece of
// text that the log must contain afterwards.
struct PlaceholderCase {
    const char* name;
    const char* sprite;
    const char* logged;
};

void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }

class Placeholders : public RenderTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(Placeholders, GreyLabelledBoxStandsInForThePicture) {
    OpenWindow(375, 667);
    // Set up before the sprite is loaded, so that it catches a message written during the load.
    LogCapture log;
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("Icon", canvas->transform(), {0, 0}, {400, 300});
    // Unlike LoadSprite in the tests above, this call supplies something to draw when the picture
    // cannot be had.
    image->SetSprite(AssetLibrary::For(*app).LoadSpriteOrPlaceholder(GetParam().sprite));
    app->Step();
    const PixelBox box = CanvasBox({0, 0}, {400, 300});
    const FrameImage frame = window->ReadFrame();
    const Rgba grey{140, 140, 140, 255};
    // The label sits at the top left; the bottom right is plain fill.
    EXPECT_EQ(frame.At(box.right - 6, box.bottom + 6), grey);
    EXPECT_EQ(frame.At((box.left + box.right) / 2, box.bottom + 4), grey);
    // A strip 18 pixels high just inside the top edge. The fill is 140, so pixels above 200 must
    // come from the label, and more than ten of them rule out a few stray ones.
    const PixelBox labelArea{box.left + 2, box.top - 20, box.right - 2, box.top - 2};
    EXPECT_GT(Count(frame, labelArea, [](Rgba p) { return p.r > 200; }), 10) << "no label drawn";
    EXPECT_TRUE(log.Contains(GetParam().logged));
}

// One path that leads to no sprite and one that cannot be read. The log tells them apart, while
// the box on screen is the same.
INSTANTIATE_TEST_SUITE_P(Pictures, Placeholders,
                         ::testing::Values(PlaceholderCase{"Missing", "Textures/NoSuchPicture", "No sprite at Textures/NoSuchPicture"},
                                           PlaceholderCase{"Unreadable", "Textures/broken", "cannot be read"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, ScreenshotHoldsTheDrawnFrame) {
    OpenWindow(375, 667);
    Canvas* canvas = MakeCanvas();
    MakeRect("Green", canvas->transform(), {0, 0}, {750, 200})->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    app->Step();
    const std::filesystem::path file = std::filesystem::path(WOODCARVER_BINARY_DIR) / "render-screenshot-test.png";
    // A file left by an earlier run would otherwise let the test pass although nothing was
    // written.
    std::filesystem::remove(file);
    ASSERT_TRUE(window->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // This format puts the bytes in the order red, green, blue, alpha on any machine, so fixed
    // offsets can be used below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one is no longer needed, whether or not the
    // conversion worked.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 375);
    EXPECT_EQ(rgba->h, 667);
    // Rows are pitch bytes apart, which may be more than width * 4. Pixel 187 then starts at byte
    // 748 of row 333, in the middle of the green bar.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(333) * rgba->pitch;
    EXPECT_EQ(row[187 * 4 + 0], 0);
    EXPECT_EQ(row[187 * 4 + 1], 255);
    // The first row lies outside the bar, which covers just a band around the middle, so its green
    // must be 0.
    const auto* topRow = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_EQ(topRow[1], 0) << "the top of the picture is the top of the screen";
    SDL_FreeSurface(rgba);
    std::filesystem::remove(file);
}

TEST_F(RenderTest, NothingToSaveBeforeTheFirstFrame) {
    OpenWindow(375, 667);
    LogCapture log;
    // No step has run yet, so there is no drawn frame: reading gives an empty image, and saving
    // returns false and logs the reason.
    EXPECT_TRUE(window->ReadFrame().empty());
    EXPECT_FALSE(window->SaveScreenshot(std::filesystem::path(WOODCARVER_BINARY_DIR) / "never-written.png"));
    EXPECT_TRUE(log.Contains("No frame"));
}

}  // namespace
}  // namespace engine::testing
