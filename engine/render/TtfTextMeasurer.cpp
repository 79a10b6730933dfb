/*
 * Passes both measurements straight to the shared font library and stores no results; fonts_ must
 * not be null.
 */
#include "engine/render/TtfTextMeasurer.h"

#include "engine/render/FontLibrary.h"

namespace engine {

float TtfTextMeasurer::Advance(char32_t codePoint, int fontSize, FontStyle style) const {
    return fonts_->Advance(codePoint, fontSize, style);
}

float TtfTextMeasurer::LineHeight(int fontSize, FontStyle style) const { return fonts_->LineHeight(fontSize, style); }

}  // namespace engine
