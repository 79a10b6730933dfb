/*
 * Answers glyph questions from a font file opened with SDL2_ttf. Open starts the library, picks a
 * face and keeps it open for HasGlyph until the destructor closes it.
 */
#include "devtools/fontcheck/sdl/TtfFontCoverage.h"

#include <SDL_ttf.h>

#include "engine/render/FontLocator.h"

namespace {

// SDL2_ttf counts its initialisations, so each coverage holds one of its own.
bool InitTtf(std::string& error) {
    if (TTF_Init() == 0) return true;
    error = std::string("SDL2_ttf cannot start: ") + TTF_GetError();
    return false;
}

int GameFace(const std::string& path) {
    for (int index = 0; index < 32; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(path.c_str(), 16, index);
        // Opening an index past the last face fails, which ends the search.
        if (!face) break;
        const char* family = TTF_FontFaceFamilyName(face);
        // Copied before the face is closed, because the name belongs to it.
        const std::string name = family ? family : "";
        TTF_CloseFont(face);
        // "Noto Sans CJK SC" is taken, while "Noto Sans Mono CJK SC" is passed over.
        if (name.find(" SC") != std::string::npos && name.find("Mono") == std::string::npos) return index;
    }
    return 0;
}

}  // namespace

std::unique_ptr<TtfFontCoverage> TtfFontCoverage::Open(const std::string& path, std::string& error) {
    if (!InitTtf(error)) return nullptr;
    // Created only after a successful TTF_Init, because its destructor calls TTF_Quit, also when
    // the font fails to open below.
    std::unique_ptr<TtfFontCoverage> coverage(new TtfFontCoverage());
    coverage->path_ = path;
    coverage->font_ = TTF_OpenFontIndex(path.c_str(), 16, GameFace(path));
    if (!coverage->font_) {
        error = "The font " + path + " cannot be opened: " + TTF_GetError();
        return nullptr;
    }
    const char* family = TTF_FontFaceFamilyName(coverage->font_);
    coverage->family_ = family ? family : "";
    return coverage;
}

std::unique_ptr<TtfFontCoverage> TtfFontCoverage::OpenGameFont(std::string& error) {
    const auto files = engine::FontLocator::Find({}, error);
    if (!files) return nullptr;
    return Open(files->regular.string(), error);
}

TtfFontCoverage::~TtfFontCoverage() {
    // Closed before TTF_Quit, since a font must not outlive the library.
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
}

bool TtfFontCoverage::HasGlyph(char32_t codePoint) const {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codePoint)) != 0;
}

std::string TtfFontCoverage::Name() const { return family_.empty() ? path_ : family_ + " (" + path_ + ")"; }
