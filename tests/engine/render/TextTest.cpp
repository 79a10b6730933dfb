// Texts in the window: Latin and Chinese both draw, wrapped lines stay inside
// their rectangle at any window size (the measurer and the drawing agree),
// alignment moves lines, and in play the UI measures with the real font.
#include "engine/render/FontLibrary.h"
#include "engine/render/TtfTextMeasurer.h"
#include "engine/ui/UiRuntime.h"
#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

// The same text runs at two window sizes, so wrapping is checked against different scales of one
// canvas rectangle.
struct TextCase {
    const char* name;
    const char* text;
    int width;
    int height;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextDrawing : public RenderTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // Sizes and positions are in canvas units, not pixels; CanvasBox gives the matching pixels
    // later. The text is white so that the Lit counts have something to find.
    Text* MakeText(Vector2 position, Vector2 size, const std::string& content, int fontSize) {
        Canvas* canvas = MakeCanvas();
        auto* text = MakeRect<Text>("Label", canvas->transform(), position, size);
        text->SetText(content);
        text->SetFontSize(fontSize);
        text->SetColor(Color::White());
        return text;
    }
};

TEST_P(TextDrawing, DrawsInsideItsRectangle) {
    OpenWindow(GetParam().width, GetParam().height);
    // An ASSERT, because without fonts the later counts would only repeat this failure; fontError
    // gives the reason.
    ASSERT_TRUE(window->fonts()) << window->fontError();
    const Vector2 position{0.0f, 0.0f};
    const Vector2 size{300.0f, 400.0f};
    Text* text = MakeText(position, size, GetParam().text, 30);
    app->Step();
    // Guards the checks below: a text that fits on one line would say nothing about wrapping.
    ASSERT_GT(text->lineCount(), 1) << "the case should wrap";

    const FrameImage frame = window->ReadFrame();
    const PixelBox box = CanvasBox(position, size);
    EXPECT_GT(Count(frame, box, Lit), 40) << "nothing drawn for " << GetParam().text;
    // A glyph may bleed a pixel past its advance; whole characters past the edge would be a wrapping mismatch.
    const int slack = 3;
    // A PixelBox lists left, bottom, right, top, with y growing upwards. This one covers
    // everything right of the rectangle over the full height of the frame.
    const PixelBox right{box.right + slack, 0, frame.width, frame.height};
    const PixelBox left{0, 0, box.left - slack, frame.height};
    EXPECT_EQ(Count(frame, right, Lit), 0) << "text overflows its rectangle on the right";
    EXPECT_EQ(Count(frame, left, Lit), 0);
    // The strip under the rectangle, where surplus lines would land.
    const PixelBox below{0, 0, frame.width, box.bottom - slack};
    EXPECT_EQ(Count(frame, below, Lit), 0) << "more lines than the rectangle holds";
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextDrawing,
    ::testing::Values(TextCase{"LatinSmallWindow", "WOODEN FIGURES, CARVED BY HAND, WAIT FOR THEIR STORIES", 375, 667},
                      TextCase{"LatinWideWindow", "WOODEN FIGURES, CARVED BY HAND, WAIT FOR THEIR STORIES", 1334, 750},
                      TextCase{"ChineseSmallWindow", "老木匠在小屋里雕刻木头，塔罗带来了访客的故事。", 375, 667},
                      TextCase{"ChineseWideWindow", "老木匠在小屋里雕刻木头，塔罗带来了访客的故事。", 1334, 750}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, AlignmentPlacesTheLine) {
    OpenWindow(375, 667);
    ASSERT_TRUE(window->fonts()) << window->fontError();
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect<Text>("Label", canvas->transform(), {0, 0}, {600, 300});
    text->SetText("OK");
    text->SetFontSize(40);
    text->SetColor(Color::White());
    const PixelBox box = CanvasBox({0, 0}, {600, 300});
    // Integer division can leave up to two pixel columns at the right and two rows at the bottom
    // outside the grid: a box 100 wide gives cells of 33 and one unchecked column.
    const int thirdWidth = (box.right - box.left) / 3;
    const int thirdHeight = (box.top - box.bottom) / 3;
    struct Expect {
        TextAnchor anchor;
        int column;
        int row;  // 0 = top
    };
    // The three anchors lie on the diagonal, so each column and each row is expected once.
    for (const Expect e : {Expect{TextAnchor::UpperLeft, 0, 0}, Expect{TextAnchor::MiddleCenter, 1, 1},
                           Expect{TextAnchor::LowerRight, 2, 2}}) {
        text->SetAlignment(e.anchor);
        // The same label is reused, so a frame has to run before the new alignment can be read
        // back.
        app->Step();
        const FrameImage frame = window->ReadFrame();
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) {
                // Row 0 is the top row while y grows upwards, so rows count down from box.top.
                // With bottom 0 and top 300, row 0 spans 200 to 300 and row 2 spans 0 to 100.
                const PixelBox cell{box.left + column * thirdWidth, box.top - (row + 1) * thirdHeight,
                                    box.left + (column + 1) * thirdWidth, box.top - row * thirdHeight};
                const int lit = Count(frame, cell, Lit);
                if (column == e.column && row == e.row) {
                    EXPECT_GT(lit, 10) << "anchor " << static_cast<int>(e.anchor);
                } else {
                    EXPECT_EQ(lit, 0) << "anchor " << static_cast<int>(e.anchor) << " lit cell " << column << "," << row;
                }
            }
        }
    }
}

TEST_F(RenderTest, PlayMeasuresWithTheDrawingFont) {
    OpenWindow(375, 667);
    ASSERT_TRUE(window->fonts()) << window->fontError();
    const TextMeasurer& measurer = UiRuntime::For(*app).textMeasurer();
    // The reference alone would not tell which measurer is in use; the cast gives null unless it
    // is the one that reads the real font.
    ASSERT_NE(dynamic_cast<const TtfTextMeasurer*>(&measurer), nullptr);

    // Chinese characters are one em wide; Latin ones vary and are narrower.
    EXPECT_NEAR(measurer.Advance(U'木', 20, FontStyle::Normal), 20.0f, 0.5f);
    EXPECT_LT(measurer.Advance(U'i', 20, FontStyle::Normal), measurer.Advance(U'W', 20, FontStyle::Normal));
    EXPECT_NEAR(measurer.Advance(U'W', 40, FontStyle::Normal), 2.0f * measurer.Advance(U'W', 20, FontStyle::Normal), 0.01f);
    // Equality is allowed, since a bold face may keep the same advance.
    EXPECT_GE(measurer.Advance(U'W', 20, FontStyle::Bold), measurer.Advance(U'W', 20, FontStyle::Normal));
    EXPECT_GT(measurer.LineHeight(20, FontStyle::Normal), 20.0f);

    Canvas* canvas = MakeCanvas();
    // Ten characters at size 20 need 200 of the 205 units; an eleventh makes 220 and has to wrap.
    auto* text = MakeRect<Text>("Label", canvas->transform(), {0, 0}, {205, 400});
    text->SetText("木木木木木木木木木木");  // ten em-wide characters fit a rectangle a little over ten ems wide
    text->SetFontSize(20);
    app->Step();
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_NEAR(text->preferredHeight(), measurer.LineHeight(20, FontStyle::Normal), 0.01f);
    text->SetText("木木木木木木木木木木木");
    // No frame runs after SetText, so lineCount has to reflect the new text at once.
    EXPECT_EQ(text->lineCount(), 2);
}

TEST_F(RenderTest, WithoutAWindowTheUiKeepsFixedMetrics) {
    ApplicationSettings settings;
    // Builds the application directly and skips OpenWindow, so no window brings a font with it.
    app = std::make_unique<Application>(std::move(settings));
    EXPECT_NE(dynamic_cast<const FixedTextMeasurer*>(&UiRuntime::For(*app).textMeasurer()), nullptr);
}

}  // namespace
}  // namespace engine::testing
