#pragma once
// Turns the UI's draw list into paint items: plain rectangles, pictures with
// their files found under the resource root, texts with their component's
// layout settings, and labelled placeholders for sprites and textures that
// have no picture (or whose file is gone). Fully transparent items are
// dropped.
#include <vector>

#include "engine/render/PaintItem.h"
#include "engine/ui/graphics/DrawList.h"

namespace engine {

class Resources;

class UiPaintItems {
public:
    static std::vector<PaintItem> From(const DrawList& list, const Resources& resources);
    static PaintItem FromItem(const DrawItem& item, const Resources& resources);
    static bool IsInvisible(const Color& color) { return color.a <= 1.0f / 512.0f; }
};

}  // namespace engine
