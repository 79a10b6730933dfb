/*
 * Lays out text on demand and hands the visible lines to the draw list. SetText keeps a decoded
 * copy of the string, and measuring, wrapping and the character limit all work on that copy. The
 * layout is not cached: each size query, line count and draw runs LayoutAt again with the current
 * font settings and rectangle.
 */
#include "engine/ui/graphics/Text.h"

#include <algorithm>
#include <array>

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRuntime.h"

namespace engine {
namespace {

// Looked up on each call, so text measured before a UiRuntime exists uses the fixed metrics and
// later calls use the runtime's. The fallback is static because a reference to it is returned.
const TextMeasurer& Measurer() {
    if (UiRuntime* runtime = UiRuntime::TryCurrent()) return runtime->textMeasurer();
    static const FixedTextMeasurer fallback;
    return fallback;
}

// The order must match TextAnchor, as Deserialize casts the index to it: index 4 is MiddleCenter
// in both.
constexpr std::array<const char*, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

// text_ and codePoints_ must change together, since line offsets index the decoded copy. An equal
// text returns early and saves the decoding.
void Text::SetText(std::string value) {
    if (!UiChanges::Assign(text_, std::move(value))) return;
    codePoints_ = Utf8::Decode(text_);
}

// Returns 0 for "do not wrap", which is also what preferredWidth passes to LayoutAt.
float Text::WrapWidth() const {
    if (horizontalOverflow_ != HorizontalOverflow::Wrap) return 0.0f;
    const RectTransform* rt = rectTransform();
    // A zero-width rectangle would put every character on its own line; it is treated as "no width yet".
    const float width = rt ? rt->rect().width : 0.0f;
    return width > 0.0f ? width : 0.0f;
}

TextLayoutResult Text::LayoutAt(float wrapWidth) const {
    return TextLayout::Layout(codePoints_, fontSize_, fontStyle_, lineSpacing_, wrapWidth, Measurer());
}

// Measures the whole text whatever the character limit, so the height stays the same while a
// typewriter effect reveals it.
float Text::preferredHeight() const { return LayoutAt(WrapWidth()).height; }

float Text::preferredWidth() const { return LayoutAt(0.0f).width; }

int Text::lineCount() const { return static_cast<int>(LayoutAt(WrapWidth()).lines.size()); }

std::vector<std::string> Text::VisibleLines() const {
    const TextLayoutResult layout = LayoutAt(WrapWidth());
    std::vector<std::string> lines;
    const std::size_t limit = maxVisibleCharacters_ < 0 ? 0 : static_cast<std::size_t>(maxVisibleCharacters_);
    const float lineHeight = Measurer().LineHeight(fontSize_, fontStyle_) * lineSpacing_;
    const RectTransform* rt = rectTransform();
    const float height = rt ? rt->rect().height : 0.0f;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Stops at the first line that starts at or past the limit. The second test keeps an empty
        // last line, or an empty text, when the limit cuts nothing off.
        if (line.start >= limit && limit < codePoints_.size()) break;
        // Only whole lines are kept: with a line height of 20 and a height of 50, two lines take
        // 40 and the third would need 60. The small margin absorbs rounding when the lines fit
        // exactly. A height of 0 turns truncation off.
        if (verticalOverflow_ == VerticalOverflow::Truncate && height > 0.0f &&
            static_cast<float>(i + 1) * lineHeight > height + 0.001f) {
            break;
        }
        const std::size_t end = std::min(line.end, limit);
        // The line holding the limit is cut short: a line from 0 to 5 with limit 3 gives its first
        // three code points. The comparison keeps the unsigned subtraction from wrapping round.
        lines.push_back(Utf8::Encode(std::u32string_view(codePoints_).substr(line.start, end > line.start ? end - line.start : 0)));
    }
    return lines;
}

void Text::AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const {
    DrawItem item = MakeItem(DrawItem::Kind::Text, corners, groupAlpha);
    item.lines = VisibleLines();
    item.fontSize = fontSize_;
    item.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    item.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    item.underline = underline_;
    item.label = font_;
    list.items.push_back(std::move(item));
}

void Text::Deserialize(const ComponentFields& fields) {
    Graphic::Deserialize(fields);
    // Uses the setter so that the decoded copy follows; without the key the current text stays.
    if (fields.Has("text")) SetText(fields.GetString("text"));
    font_ = fields.GetString("font", font_);
    // The setter raises sizes below 1 to 1.
    SetFontSize(fields.GetInt("fontSize", fontSize_));
    const std::string style = fields.GetString("fontStyle", "");
    if (style == "Normal") fontStyle_ = FontStyle::Normal;
    if (style == "Bold") fontStyle_ = FontStyle::Bold;
    if (style == "Italic") fontStyle_ = FontStyle::Italic;
    if (style == "BoldAndItalic") fontStyle_ = FontStyle::BoldAndItalic;
    underline_ = fields.GetBool("underline", underline_);
    lineSpacing_ = fields.GetFloat("lineSpacing", lineSpacing_);
    const std::string anchor = fields.GetString("alignment", "");
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
        if (anchor == kAnchorNames[i]) alignment_ = static_cast<TextAnchor>(i);
    }
    const std::string horizontal = fields.GetString("horizontalOverflow", "");
    if (horizontal == "Wrap") horizontalOverflow_ = HorizontalOverflow::Wrap;
    if (horizontal == "Overflow") horizontalOverflow_ = HorizontalOverflow::Overflow;
    const std::string vertical = fields.GetString("verticalOverflow", "");
    if (vertical == "Truncate") verticalOverflow_ = VerticalOverflow::Truncate;
    if (vertical == "Overflow") verticalOverflow_ = VerticalOverflow::Overflow;
    maxVisibleCharacters_ = fields.GetInt("maxVisibleCharacters", maxVisibleCharacters_);
}

}  // namespace engine
