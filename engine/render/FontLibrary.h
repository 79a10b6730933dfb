#pragma once
// The open fonts of one font family: one TTF font per pixel size and style
// for drawing, and a fixed reference size for measuring, whose advances are
// scaled to any font size so that wrapping does not depend on the window.
// A collection file (.ttc) holds several faces; the simplified Chinese one
// is taken when there is one, as the game's texts are mostly simplified
// Chinese.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/FontLocator.h"
#include "engine/ui/text/TextMeasurer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlSession;

class FontLibrary {
public:
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null, with the reason in error, when the regular file cannot be opened.
    static std::shared_ptr<FontLibrary> Open(const FontFiles& files, std::shared_ptr<SdlSession> session,
                                             std::string& error);

    // A font for drawing at a pixel size (at least 1); null when it cannot be opened.
    TTF_Font* Get(int pixelSize, FontStyle style, bool underline);
    // Horizontal advance of a character at fontSize, fractional.
    float Advance(char32_t codePoint, int fontSize, FontStyle style);
    // Distance between the baselines of two lines at fontSize.
    float LineHeight(int fontSize, FontStyle style);

    const FontFiles& files() const { return files_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return familyName_; }

private:
    static constexpr int kReferenceSize = 64;
    static constexpr std::size_t kMaxOpenFonts = 48;

    FontLibrary() = default;
    TTF_Font* OpenFace(bool bold, int pixelSize) const;
    TTF_Font* Reference(bool bold);

    struct Entry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };

    std::shared_ptr<SdlSession> session_;
    FontFiles files_;
    int faceIndex_ = 0;
    std::string familyName_;
    TTF_Font* reference_ = nullptr;
    TTF_Font* boldReference_ = nullptr;
    std::map<std::tuple<int, int, bool>, Entry> fonts_;
    std::uint64_t uses_ = 0;
    std::unordered_map<std::uint64_t, float> advances_;
};

}  // namespace engine
