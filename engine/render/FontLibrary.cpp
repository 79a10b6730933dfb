/*
 * Opens and caches SDL_ttf fonts of one family, for drawing and for measuring. Open picks a face
 * index and opens the reference font; later openings go through OpenFace with the same index. Get
 * keeps drawing fonts by size, style and underline and closes the least recently used one when
 * full. Advance and LineHeight measure with the reference fonts and scale the outcome, so
 * measuring does not open a font per size. The caches have no lock, so calls must not overlap.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "engine/render/SdlSession.h"

namespace engine {
namespace {

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldAndItalic; }

}  // namespace

std::shared_ptr<FontLibrary> FontLibrary::Open(const FontFiles& files, std::shared_ptr<SdlSession> session,
                                               std::string& error) {
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    library->session_ = std::move(session);
    library->files_ = files;
    // Collections list their faces by index; an index past the last one fails to open.
    for (int index = 0; index < 32; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(files.regular.string().c_str(), kReferenceSize, index);
        if (!face) break;
        const char* family = TTF_FontFaceFamilyName(face);
        const std::string name = family ? family : "";
        if (index == 0) library->familyName_ = name;
        // "Noto Sans CJK SC" matches, while "Noto Sans Mono CJK SC" is passed over.
        const bool simplifiedChinese = name.find(" SC") != std::string::npos && name.find("Mono") == std::string::npos;
        TTF_CloseFont(face);
        if (simplifiedChinese) {
            library->faceIndex_ = index;
            library->familyName_ = name;
            break;
        }
    }
    library->reference_ = library->OpenFace(false, kReferenceSize);
    if (!library->reference_) {
        error = "The font " + files.regular.string() + " cannot be opened: " + TTF_GetError();
        return nullptr;
    }
    return library;
}

FontLibrary::~FontLibrary() {
    // This body runs before session_ is released, so the fonts are closed while this object still
    // holds the session.
    for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
    // boldReference_ may be the same pointer as reference_, which must not be closed twice.
    if (boldReference_ && boldReference_ != reference_) TTF_CloseFont(boldReference_);
    if (reference_) TTF_CloseFont(reference_);
}

TTF_Font* FontLibrary::OpenFace(bool bold, int pixelSize) const {
    const bool boldFile = bold && !files_.bold.empty();
    const std::string path = (boldFile ? files_.bold : files_.regular).string();
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex_);
    if (!font && boldFile) font = TTF_OpenFontIndex(files_.regular.string().c_str(), pixelSize, faceIndex_);
    if (font && bold && !boldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

TTF_Font* FontLibrary::Reference(bool bold) {
    if (!bold) return reference_;
    if (!boldReference_) {
        boldReference_ = OpenFace(true, kReferenceSize);
        // Falling back to the regular font keeps this from trying the bold face again on each
        // call.
        if (!boldReference_) boldReference_ = reference_;
    }
    return boldReference_;
}

// The library keeps ownership of the font returned, and a later call may close it to make room, so
// callers should not hold on to it.
TTF_Font* FontLibrary::Get(int pixelSize, FontStyle style, bool underline) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const int styleKey = static_cast<int>(style);
    const auto key = std::make_tuple(pixelSize, styleKey, underline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    TTF_Font* font = OpenFace(IsBold(style), pixelSize);
    if (!font) return nullptr;
    // Adds to the flags already set, so a synthetic bold from OpenFace is kept.
    int flags = TTF_GetFontStyle(font);
    if (IsItalic(style)) flags |= TTF_STYLE_ITALIC;
    if (underline) flags |= TTF_STYLE_UNDERLINE;
    TTF_SetFontStyle(font, flags);
    if (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    fonts_[key] = Entry{font, ++uses_};
    return font;
}

float FontLibrary::Advance(char32_t codePoint, int fontSize, FontStyle style) {
    const bool bold = IsBold(style);
    // The lowest bit holds the weight: U+0041 gives 130 regular and 131 bold. Italic shares the
    // upright advance.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 1) | (bold ? 1u : 0u);
    float reference = 0.0f;
    if (auto it = advances_.find(key); it != advances_.end()) {
        reference = it->second;
    } else {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(Reference(bold), static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            reference = static_cast<float>(advance);
        }
        // A glyph that cannot be measured is cached too, as 0.
        advances_.emplace(key, reference);
    }
    // An advance of 32 at the reference size 64 becomes 32 * 16 / 64 = 8 at font size 16.
    return reference * static_cast<float>(fontSize) / static_cast<float>(kReferenceSize);
}

float FontLibrary::LineHeight(int fontSize, FontStyle style) {
    const int skip = TTF_FontLineSkip(Reference(IsBold(style)));
    return static_cast<float>(skip) * static_cast<float>(fontSize) / static_cast<float>(kReferenceSize);
}

}  // namespace engine
