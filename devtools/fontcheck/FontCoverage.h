#pragma once
// Which characters a font can draw.
#include <string>

class FontCoverage {
public:
    virtual ~FontCoverage() = default;
    virtual bool HasGlyph(char32_t codePoint) const = 0;
    // The font's name, for reports.
    virtual std::string Name() const = 0;
};
