#pragma once
// How wide characters are and how tall a line is. The default measures
// without a font, deterministically: a narrow character advances half the
// font size, a wide (CJK) one the whole font size, and a line is 1.25 font
// sizes tall. A window build can install a measurer backed by a real font.
#include "engine/ui/text/Utf8.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Advance(char32_t codePoint, int fontSize, FontStyle style) const = 0;
    virtual float LineHeight(int fontSize, FontStyle style) const = 0;
};

class FixedTextMeasurer final : public TextMeasurer {
public:
    float Advance(char32_t codePoint, int fontSize, FontStyle style) const override {
        (void)style;
        return static_cast<float>(fontSize) * (Utf8::IsWide(codePoint) ? 1.0f : 0.5f);
    }
    float LineHeight(int fontSize, FontStyle style) const override {
        (void)style;
        return static_cast<float>(fontSize) * 1.25f;
    }
};

}  // namespace engine
