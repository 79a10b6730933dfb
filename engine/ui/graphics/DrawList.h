#pragma once
// What the UI draws in one frame, back to front: rectangles, sprites,
// textures and texts with their screen corners (pixels, origin bottom-left,
// in the order bottom-left, top-left, top-right, bottom-right) and colour
// with every canvas group's alpha multiplied in. A window renderer draws
// it; tests read it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/assets/Material.h"

namespace engine {

struct DrawItem {
    enum class Kind { Rect, Sprite, Texture, Text };
    Kind kind = Kind::Rect;
    Ref<GameObject> object;
    std::string objectName;
    std::array<Vector2, 4> corners{};
    Color color = Color::White();
    // Sprite or texture name; the label a placeholder shows.
    std::string picture;
    std::string label;
    bool placeholder = false;
    // Texts: the visible lines after wrapping and the character limit.
    std::vector<std::string> lines;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Filled images: the filled fraction and the fill method's number.
    float fillAmount = 1.0f;
    int fillMethod = 0;
    MaterialPtr material;

    std::string text() const {
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) joined += '\n';
            joined += lines[i];
        }
        return joined;
    }
};

struct DrawList {
    std::vector<DrawItem> items;

    // The first item drawn for the named object; null when none.
    const DrawItem* Find(std::string_view objectName) const {
        for (const auto& item : items) {
            if (item.objectName == objectName) return &item;
        }
        return nullptr;
    }
    // Position of the named object's first item in drawing order; -1 when absent.
    int IndexOf(std::string_view objectName) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].objectName == objectName) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace engine
