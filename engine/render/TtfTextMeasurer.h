#pragma once
// Measures texts with the real font the window draws them with, so wrapping
// and preferred heights in play match the drawn glyphs. Installed into the
// UI only when a window is open; everything headless keeps the fixed metrics.
#include <memory>

#include "engine/ui/text/TextMeasurer.h"

namespace engine {

class FontLibrary;

class TtfTextMeasurer final : public TextMeasurer {
public:
    explicit TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

    float Advance(char32_t codePoint, int fontSize, FontStyle style) const override;
    float LineHeight(int fontSize, FontStyle style) const override;

private:
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine
