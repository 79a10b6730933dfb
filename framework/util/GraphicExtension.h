#pragma once
#include "engine/ui/graphics/Graphic.h"

class GraphicExtension {
public:
    // The graphic's alpha, red, green and blue kept.
    template <class T>
    static T* ColorAlpha(T* graphic, float alpha) {
        if (graphic) graphic->SetColor(graphic->color().WithAlpha(alpha));
        return graphic;
    }
};
