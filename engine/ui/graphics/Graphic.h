#pragma once
// The base of everything the UI draws: a colour (with alpha), whether it
// takes pointers (raycast target) and a material with shader parameters.
// Graphics draw and are hit in sibling order under their canvas.
//
// Template fields: "color", "raycastTarget", "shader" (a material with that shader).
#include "engine/core/math/Color.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/assets/Material.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/graphics/DrawList.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

class Camera;
class Canvas;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color color() const { return color_; }
    void SetColor(Color value) { UiChanges::Assign(color_, value); }
    float alpha() const { return color_.a; }
    void SetAlpha(float value) { UiChanges::Assign(color_.a, value); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // The material drawn with; a shared default when none was set.
    const MaterialPtr& material() const;
    void SetMaterial(MaterialPtr value) { UiChanges::Assign(material_, std::move(value)); }
    bool hasOwnMaterial() const { return material_ != nullptr; }

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The root canvas this graphic is drawn on; null outside any canvas.
    Canvas* canvas() const;

    // Resizes the rectangle to the graphic's natural size (images: the sprite's).
    virtual void SetNativeSize() {}
    // A graphic's own say on whether a point hits it (after its rectangle contains the point).
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
        (void)screenPoint;
        (void)eventCamera;
        return true;
    }
    // Appends what this graphic draws; corners are already in screen pixels.
    virtual void AppendDraw(DrawList& list, const std::array<Vector2, 4>& corners, float groupAlpha) const;

    void Deserialize(const ComponentFields& fields) override;

protected:
    // Turning a graphic on or off changes what is drawn.
    void OnEnable() override;
    void OnDisable() override;
    DrawItem MakeItem(DrawItem::Kind kind, const std::array<Vector2, 4>& corners, float groupAlpha) const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    MaterialPtr material_;
};

}  // namespace engine
