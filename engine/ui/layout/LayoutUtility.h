#pragma once
// The size an object would like along one axis: a layout element's
// preferred size, else what its layout group needs, else a text's preferred
// size, else an image's sprite size, else its current size.
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float PreferredSize(const RectTransform& rect, RectTransform::Axis axis);
    // Active, laid-out children (inactive ones and those ignoring layout left out).
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& rect);
};

}  // namespace engine
