#pragma once
// The characters of a text that a font lacks. Control characters (line
// breaks, tabs) are never drawn, so they are never missing.
#include <string>
#include <string_view>
#include <vector>

#include "devtools/fontcheck/FontCoverage.h"

struct MissingCharacter {
    char32_t codePoint = 0;
    // 1-based line of its first appearance.
    int line = 0;
};

class MissingCharacters {
public:
    // Each missing character once, in order of first appearance.
    static std::vector<MissingCharacter> Find(std::u32string_view text, const FontCoverage& font);
    static bool IsDrawn(char32_t codePoint);
    // "U+6728 木".
    static std::string Describe(char32_t codePoint);
};
