#pragma once
// A UTF-8 text in its rectangle: line breaks ("\n", "\r\n"), wrapping at the
// rectangle's width (or overflowing it), a limit on how many characters are
// shown (the typewriter effect), and the sizes the text would like to have.
// Characters are counted in code points, so a CJK character counts as one.
// Measuring goes through the UI's text measurer (fixed metrics headless).
//
// Template fields: those of Graphic, "text", "font", "fontSize", "fontStyle"
// ("Normal" | "Bold" | "Italic" | "BoldAndItalic"), "underline", "lineSpacing",
// "alignment" ("UpperLeft" ... "LowerRight"), "horizontalOverflow" ("Wrap" |
// "Overflow"), "verticalOverflow" ("Truncate" | "Overflow"), "maxVisibleCharacters".
#include <string>

#include "engine/ui/UiChanges.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextMeasurer.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };
    static constexpr int kAllCharacters = 99999;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    const std::string& font() const { return font_; }
    void SetFont(std::string value) { UiChanges::Assign(font_, std::move(value)); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value) { UiChanges::Assign(fontSize_, value > 0 ? value : 1); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value) { UiChanges::Assign(fontStyle_, value); }
    bool underline() const { return underline_; }
    void SetUnderline(bool value) { UiChanges::Assign(underline_, value); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value) { UiChanges::Assign(lineSpacing_, value); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { UiChanges::Assign(alignment_, value); }
    HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow value) { UiChanges::Assign(horizontalOverflow_, value); }
    VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalOverflow value) { UiChanges::Assign(verticalOverflow_, value); }
    // How many characters (code points, line breaks included) are shown; negative shows none.
    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    void SetMaxVisibleCharacters(int value) { UiChanges::Assign(maxVisibleCharacters_, value); }

    // Code points in the text.
    int characterCount() const { return static_cast<int>(codePoints_.size()); }
    // Height of all lines wrapped at the current width (Wrap) or unwrapped (Overflow).
    float preferredHeight() const;
    // Width of the widest line without wrapping.
    float preferredWidth() const;
    // Lines at the current width.
    int lineCount() const;
    // The visible lines (the character limit applied) as UTF-8.
    std::vector<std::string> VisibleLines() const;

    void AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const override;
    void Deserialize(const ComponentFields& fields) override;

private:
    TextLayoutResult LayoutAt(float wrapWidth) const;
    float WrapWidth() const;

    std::string text_;
    std::u32string codePoints_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool underline_ = false;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
    int maxVisibleCharacters_ = kAllCharacters;
};

}  // namespace engine
