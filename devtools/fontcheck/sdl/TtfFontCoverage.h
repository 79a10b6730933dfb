#pragma once
// Glyph lookups in a TrueType or OpenType file through SDL2_ttf. In a font
// collection the face the game draws with is taken: the simplified Chinese
// one when there is one, else the first.
#include <memory>
#include <string>

#include "devtools/fontcheck/FontCoverage.h"

typedef struct _TTF_Font TTF_Font;

class TtfFontCoverage final : public FontCoverage {
public:
    ~TtfFontCoverage() override;
    TtfFontCoverage(const TtfFontCoverage&) = delete;
    TtfFontCoverage& operator=(const TtfFontCoverage&) = delete;

    // Null, with the reason in error, when the file cannot be opened as a font.
    static std::unique_ptr<TtfFontCoverage> Open(const std::string& path, std::string& error);
    // The font the game ships with (the one its window draws with).
    static std::unique_ptr<TtfFontCoverage> OpenGameFont(std::string& error);

    bool HasGlyph(char32_t codePoint) const override;
    std::string Name() const override;

private:
    TtfFontCoverage() = default;

    TTF_Font* font_ = nullptr;
    std::string path_;
    std::string family_;
};
