/*
 * Splits the text into paragraphs at hard breaks, wraps each into index ranges over the source
 * string, then derives the block's size from the lines. Layout finds the breaks and passes each
 * range to WrapParagraph, which appends to the shared line list. Nothing is copied out of the
 * text, so the ranges mean something only beside the same string.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Appends the lines of one paragraph (text[begin, end), no breaks inside).
void WrapParagraph(const std::u32string& text, std::size_t begin, std::size_t end, int fontSize, FontStyle style,
                   float wrapWidth, const TextMeasurer& m, std::vector<TextLine>& out) {
    auto advance = [&](std::size_t i) { return m.Advance(text[i], fontSize, style); };
    // Without wrapping the paragraph is one line, and its trailing spaces do count in the width.
    if (wrapWidth <= 0.0f) {
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) width += advance(i);
        out.push_back({begin, end, width});
        return;
    }
    std::size_t lineStart = begin;
    while (true) {
        float width = 0.0f;
        std::size_t i = lineStart;
        std::size_t lastBreak = std::string::npos;  // a line may end before this index
        float widthAtBreak = 0.0f;
        for (; i < end; ++i) {
            const float a = advance(i);
            if (IsSpace(text[i])) {
                // Trailing spaces hang past the edge.
                lastBreak = i;
                widthAtBreak = width;
                width += a;
                continue;
            }
            // A wide character may start a new line, so the break is noted before its own advance
            // is added.
            if (Utf8::IsWide(text[i]) && i > lineStart) {
                lastBreak = i;
                widthAtBreak = width;
            }
            // The test against lineStart lets a line hold one character even if that alone is too
            // wide; otherwise lineStart would never move on.
            if (width + a > wrapWidth && i > lineStart) break;
            width += a;
            if (i + 1 < end && Utf8::IsWide(text[i]) && !IsSpace(text[i + 1])) {
                lastBreak = i + 1;
                widthAtBreak = width;
            }
        }
        if (i >= end) {
            // Measure without trailing spaces.
            std::size_t last = end;
            while (last > lineStart && IsSpace(text[last - 1])) --last;
            float w = 0.0f;
            for (std::size_t k = lineStart; k < last; ++k) w += advance(k);
            out.push_back({lineStart, end, w});
            return;
        }
        // Falls back to cutting inside the word when no break was seen. With advances of 5 and a
        // width of 20, "ab cd" overflows at 'd' (25), goes back to the space at 2, yields [0, 2)
        // of width 10 and continues at 3.
        std::size_t cut = (lastBreak != std::string::npos && lastBreak > lineStart) ? lastBreak : i;
        float cutWidth = (cut == lastBreak) ? widthAtBreak : width;
        std::size_t trimmed = cut;
        while (trimmed > lineStart && IsSpace(text[trimmed - 1])) --trimmed;
        if (trimmed != cut) {
            cutWidth = 0.0f;
            for (std::size_t k = lineStart; k < trimmed; ++k) cutWidth += advance(k);
        }
        out.push_back({lineStart, trimmed, cutWidth});
        std::size_t next = cut;
        while (next < end && IsSpace(text[next])) ++next;
        if (next >= end) return;
        lineStart = next;
    }
}

}  // namespace

TextLayoutResult TextLayout::Layout(const std::u32string& text, int fontSize, FontStyle style, float lineSpacing,
                                    float wrapWidth, const TextMeasurer& measurer) {
    TextLayoutResult result;
    if (text.empty()) return result;
    std::size_t begin = 0;
    std::size_t i = 0;
    // Runs one step past the last character so that the final paragraph is flushed too: "a\n"
    // gives [0, 1) and the empty line [2, 2), which still adds height.
    while (i <= text.size()) {
        const bool atEnd = i == text.size();
        if (atEnd || text[i] == U'\n' || text[i] == U'\r') {
            WrapParagraph(text, begin, i, fontSize, style, wrapWidth, measurer, result.lines);
            if (atEnd) break;
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            begin = i + 1;
        }
        ++i;
    }
    for (const auto& line : result.lines) result.width = std::max(result.width, line.width);
    result.height = static_cast<float>(result.lines.size()) * measurer.LineHeight(fontSize, style) * lineSpacing;
    return result;
}

}  // namespace engine
