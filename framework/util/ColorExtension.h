#pragma once
#include <string_view>

#include "engine/core/math/Color.h"

class ColorExtension {
public:
    // "#RRGGBB" or "#RRGGBBAA"; black when the text does not parse.
    static engine::Color HtmlStringToColor(std::string_view text) {
        return engine::Color::FromHtml(text).value_or(engine::Color::Black());
    }
};
