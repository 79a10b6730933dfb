/*
 * Holds the state shared by drawn components and turns it into draw items, marking the UI as
 * changed when a graphic is enabled or disabled.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/core/data/ComponentFields.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/canvas/Canvas.h"

namespace engine {

Graphic::Graphic(const Graphic& other)
    : Component(other), color_(other.color_), raycastTarget_(other.raycastTarget_), material_(other.material_) {}

const MaterialPtr& Graphic::material() const {
    static const MaterialPtr kDefault = Material::Create("UI/Default");
    return material_ ? material_ : kDefault;
}

// Keeps overwriting found up to the top, so the outermost enabled canvas wins over nested ones.
Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* current = gameObject(); current; current = current->parent()) {
        if (auto* c = current->GetComponent<Canvas>(); c && c->enabled()) found = c;
    }
    return found;
}

DrawItem Graphic::MakeItem(DrawItem::Kind kind, const std::array<Vector2, 4>& corners, float groupAlpha) const {
    DrawItem item;
    item.kind = kind;
    item.object = gameObject();
    item.objectName = name();
    item.corners = corners;
    // Group alpha multiplies the graphic's own: 0.5 in a group at 0.5 is drawn at 0.25.
    item.color = color_.WithAlpha(color_.a * groupAlpha);
    // Passes the graphic's own material, which stays null when none was set, rather than the
    // default from material().
    item.material = material_;
    return item;
}

void Graphic::AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const {
    list.items.push_back(MakeItem(DrawItem::Kind::Rect, corners, groupAlpha));
}

void Graphic::OnEnable() { UiChanges::Mark(); }

void Graphic::OnDisable() { UiChanges::Mark(); }

void Graphic::Deserialize(const ComponentFields& fields) {
    color_ = fields.GetColor("color", color_);
    raycastTarget_ = fields.GetBool("raycastTarget", raycastTarget_);
    // Without the field the current material stays; the other fields likewise fall back to their
    // present values.
    if (fields.Has("shader")) material_ = Material::Create(fields.GetString("shader"));
}

}  // namespace engine
