#pragma once
// Breaks a text into lines: at "\n", "\r\n" and "\r", and, when a width is
// given, greedily at spaces, or between any two characters where a wide (CJK)
// character stands; a word longer than the width is cut where it overflows.
// Spaces at the end of a wrapped line do not count towards its width.
#include <string>
#include <vector>

#include "engine/ui/text/TextMeasurer.h"

namespace engine {

struct TextLine {
    // Code points [start, end) of the source text shown on this line (without the break).
    std::size_t start = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x line height x line spacing
};

class TextLayout {
public:
    // wrapWidth <= 0 means no wrapping.
    static TextLayoutResult Layout(const std::u32string& text, int fontSize, FontStyle style, float lineSpacing,
                                   float wrapWidth, const TextMeasurer& measurer);
};

}  // namespace engine
