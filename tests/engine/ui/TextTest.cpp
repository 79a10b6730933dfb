/*
 * Checks how text is counted in code points, wrapped to a width, cut to a height and measured.
 * MakeText fixes the font size and rectangle, so each expected line and size can be worked out by
 * hand from 10 per narrow character, 20 per CJK character and 25 per line. Results are read right
 * after the setters, without stepping the application.
 */
#include "UiTestSupport.h"

#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"

namespace engine::testing {
namespace {

class TextTest : public UiTest {
protected:
    // A text 100 units wide at font size 20: narrow characters 10 wide, CJK 20, lines 25 high.
    Text* MakeText(const std::string& content) {
        Canvas* canvas = MakeCanvas();
        Text* text = MakeRect<Text>("Text", canvas->transform(), {}, {100, 50});
        text->SetFontSize(20);
        text->SetText(content);
        return text;
    }
};

TEST(Utf8Test, CountsCodePointsAndSurvivesBrokenBytes) {
    EXPECT_EQ(Utf8::Length("abc"), 3);
    // The emoji takes four bytes in UTF-8 but is one code point, so ten bytes count as 3.
    EXPECT_EQ(Utf8::Length("木雕🎁"), 3);
    EXPECT_EQ(Utf8::Length("\r\n"), 2);
    // 0xE6 opens a three-byte sequence that "b" cuts short. Each of the two orphaned bytes becomes
    // its own U+FFFD, and "b" must survive.
    const std::string broken = std::string("a") + static_cast<char>(0xE6) + static_cast<char>(0x9C) + "b";
    EXPECT_EQ(Utf8::Decode(broken), (std::u32string{U'a', U'\uFFFD', U'\uFFFD', U'b'}));
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("老人和Tarrow")), "老人和Tarrow");
}

struct WrapCase {
    std::string text;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrapCase.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class TextWrapTest : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapTest, WrapsAtTheWidth) {
    Text* text = MakeText(GetParam().text);
    // The rectangle is 50 high and holds two lines; without overflow the three-line cases would
    // lose their last one.
    text->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    EXPECT_EQ(text->VisibleLines(), GetParam().lines);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 25.0f * static_cast<float>(GetParam().lines.size()));
}

// Names are matched by index, so kNames must keep the order of the Values list below. A ninth case
// without a name would become "Case8".
std::string WrapCaseName(const ::testing::TestParamInfo<WrapCase>& test) {
    static const char* const kNames[] = {"BreaksAtTheSpace", "FitsOnOneLine",    "CutsALongWord",
                                         "BreaksCjkAnywhere", "KeepsLineBreaks", "KeepsAnEmptyLine",
                                         "MixedLatinAndCjk", "EmptyText"};
    return test.index < std::size(kNames) ? std::string(kNames[test.index]) : "Case" + std::to_string(test.index);
}

// A line may fill the width exactly: five CJK characters or ten narrow ones make 100. In "ab 木雕师傅"
// the first six characters take 30 + 60 = 90, and the next would reach 110, so it wraps.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrapTest,
    ::testing::Values(WrapCase{"hello world", {"hello", "world"}},            // 110 wide: breaks at the space
                      WrapCase{"tiny", {"tiny"}},
                      WrapCase{"abcdefghijkl", {"abcdefghij", "kl"}},         // a long word is cut
                      WrapCase{"木雕师傅和他的伙伴", {"木雕师傅和", "他的伙伴"}},  // CJK breaks anywhere
                      WrapCase{"one\r\ntwo\nthree", {"one", "two", "three"}},
                      WrapCase{"a\n\nb", {"a", "", "b"}},
                      WrapCase{"ab 木雕师傅", {"ab 木雕师", "傅"}},
                      WrapCase{"", {}}),
    WrapCaseName);

TEST_F(TextTest, CharacterCountAndVisibleLimitUseCodePoints) {
    Text* text = MakeText("你好\r\nworld");
    // Both \r and \n count: 2 + 2 + 5 = 9.
    EXPECT_EQ(text->characterCount(), 9);
    text->SetMaxVisibleCharacters(0);
    EXPECT_TRUE(text->VisibleLines().empty());
    text->SetMaxVisibleCharacters(1);
    EXPECT_EQ(text->VisibleLines(), (std::vector<std::string>{"你"}));
    // The line break uses up two of the five, which leaves one for "w".
    text->SetMaxVisibleCharacters(5);
    EXPECT_EQ(text->VisibleLines(), (std::vector<std::string>{"你好", "w"}));
    text->SetMaxVisibleCharacters(text->characterCount() + 2);
    EXPECT_EQ(text->VisibleLines(), (std::vector<std::string>{"你好", "world"}));
}

TEST_F(TextTest, PreferredSizesFollowTheRectangleAndOverflowMode) {
    Text* text = MakeText("hello world again");
    // 17 characters at 10 each, regardless of the rectangle's width.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 170.0f);
    EXPECT_EQ(text->lineCount(), 3);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 75.0f);
    // The changes add up from here. At 120 wide "hello world" (110) fits, giving two lines;
    // without wrapping there is one, and doubled spacing makes that one 50 high.
    text->rectTransform()->SetSizeDelta({120, 50});
    EXPECT_FLOAT_EQ(text->preferredHeight(), 50.0f);
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 25.0f);
    text->SetLineSpacing(2.0f);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 50.0f);
}

TEST_F(TextTest, TruncatedLinesAreNotDrawn) {
    Text* text = MakeText("one two three");
    EXPECT_EQ(text->VisibleLines(), (std::vector<std::string>{"one two", "three"}));
    // A height of 30 has room for one line of 25, while the second would end at 50.
    text->rectTransform()->SetSizeDelta({100, 30});
    EXPECT_EQ(text->VisibleLines(), (std::vector<std::string>{"one two"}));
    DrawList list = UiRuntime::For(*app).BuildDrawList();
    ASSERT_NE(list.Find("Text"), nullptr);
    EXPECT_EQ(list.Find("Text")->text(), "one two");
}

}  // namespace
}  // namespace engine::testing
