/*
 * Walks a decoded text once and gathers the characters the font has no glyph for.
 */
#include "devtools/fontcheck/MissingCharacters.h"

#include <cstdio>
#include <unordered_set>

#include "engine/ui/text/Utf8.h"

// The space, 0x20, counts as drawn, so a font without a glyph for it is reported.
bool MissingCharacters::IsDrawn(char32_t codePoint) { return codePoint >= 0x20 && codePoint != 0x7F; }

std::vector<MissingCharacter> MissingCharacters::Find(std::u32string_view text, const FontCoverage& font) {
    std::vector<MissingCharacter> missing;
    std::unordered_set<char32_t> seen;
    int line = 1;
    for (const char32_t codePoint : text) {
        // Counted before the skip below, which drops the line break itself.
        if (codePoint == U'\n') ++line;
        // Characters the font has are remembered too, so HasGlyph is asked once per distinct
        // character.
        if (!IsDrawn(codePoint) || !seen.insert(codePoint).second) continue;
        if (!font.HasGlyph(codePoint)) missing.push_back({codePoint, line});
    }
    return missing;
}

std::string MissingCharacters::Describe(char32_t codePoint) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    std::string text = code;
    text += ' ';
    engine::Utf8::Append(text, codePoint);
    return text;
}
