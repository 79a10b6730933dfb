/*
 * Turns each draw-list entry that can be seen into a paint item holding its corners, colour and
 * whatever its kind needs: a picture with UVs, text settings, a plain fill or a placeholder label.
 * From filters the list and calls FromItem, which copies the shared fields, tests for the hole
 * shader and then hands the item to the helper for its kind. The helpers go back to the component
 * on the item's object for settings the draw item lacks, and they cope with that object or
 * component being gone. List order is kept.
 */
#include "engine/render/UiPaintItems.h"

#include "engine/core/data/Resources.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {
namespace {

// Shrinks the corners to the picture's aspect ratio, centred, as an image that preserves its aspect shows.
void FitAspect(std::array<Vector2, 4>& corners, float pictureWidth, float pictureHeight) {
    // Corners run origin, up, opposite, across, so edges 0-3 and 0-1 give the box's size even when
    // it is rotated. A 50x50 picture in a 200x100 box has aspect 1 against 2, so keep is 100 * 1 /
    // 200 = 0.5: the across edge becomes 100 long and the origin moves by 200 * 0.25 = 50. A zero
    // size on either side leaves the corners alone, as there is no ratio to keep.
    if (pictureWidth <= 0.0f || pictureHeight <= 0.0f) return;
    const Vector2 across = corners[3] - corners[0];
    const Vector2 up = corners[1] - corners[0];
    const float width = across.Magnitude();
    const float height = up.Magnitude();
    if (width <= 0.0f || height <= 0.0f) return;
    const float aspect = pictureWidth / pictureHeight;
    Vector2 origin = corners[0];
    Vector2 newAcross = across;
    Vector2 newUp = up;
    if (width / height > aspect) {
        const float keep = height * aspect / width;
        newAcross = across * keep;
        origin += across * ((1.0f - keep) * 0.5f);
    } else {
        const float keep = width / aspect / height;
        newUp = up * keep;
        origin += up * ((1.0f - keep) * 0.5f);
    }
    corners = {origin, origin + newUp, origin + newUp + newAcross, origin + newAcross};
}

void FromImage(PaintItem& out, const DrawItem& item, const Image* image, const Resources& resources) {
    const SpritePtr sprite = image ? image->sprite() : nullptr;
    // A missing component and a component without a sprite end the same way, labelled by the item
    // or else by its object.
    if (!sprite) {
        out.kind = PaintItem::Kind::Placeholder;
        out.label = item.label.empty() ? item.objectName : item.label;
        return;
    }
    ResolvePicture(out, sprite->picture, SpriteLabel(*sprite), resources);
    // A filled image skips the aspect fit below, and its corners stay as the draw list gave them.
    if (image->type() == Image::Type::Filled) {
        const float t = image->fillAmount();
        const bool fromStart = image->fillOrigin() == 0;
        switch (image->fillMethod()) {
            case Image::FillMethod::Horizontal:
                // UvBox takes left, top, right, bottom. With t = 0.25, a fill from the start shows
                // u 0 to 0.25 and one from the other end 0.75 to 1.
                out.uv = fromStart ? UvBox(0.0f, 0.0f, t, 1.0f) : UvBox(1.0f - t, 0.0f, 1.0f, 1.0f);
                break;
            case Image::FillMethod::Vertical:
                // Rows count from the top, so a fill that starts at the bottom keeps the last
                // rows: t = 0.25 gives v 0.75 to 1.
                out.uv = fromStart ? UvBox(0.0f, 1.0f - t, 1.0f, 1.0f) : UvBox(0.0f, 0.0f, 1.0f, t);
                break;
            default:
                // Radial fills are shown whole while anything of them is filled.
                if (t <= 0.0f) out.color.a = 0.0f;
                break;
        }
    } else if (image->preserveAspect()) {
        FitAspect(out.corners, sprite->width, sprite->height);
    }
}

void FromRawImage(PaintItem& out, const DrawItem& item, const RawImage* raw, const Resources& resources) {
    const TexturePtr texture = raw ? raw->texture() : nullptr;
    if (!texture) {
        out.kind = PaintItem::Kind::Placeholder;
        out.label = item.picture.empty() ? item.objectName : item.picture;
        return;
    }
    ResolvePicture(out, texture->picture, texture->path.empty() ? texture->name : texture->path, resources);
    // With y = 0 and height = 0.25, the bottom quarter, v runs from 0.75 to 1.
    const Rect uv = raw->uvRect();
    // The UV rectangle counts from the picture's bottom; texture rows count from its top.
    out.uv = UvBox(uv.x, 1.0f - (uv.y + uv.height), uv.x + uv.width, 1.0f - uv.y);
}

// Measures the scale by dividing a drawn edge by the rectangle's own size: 300 pixels across a
// 200-unit rect gives 1.5. Height stands in when the width is not positive; the text's canvas
// scale, then 1, when neither side can be measured.
float PixelsPerUnit(const DrawItem& item, const GameObject* object) {
    const auto* rt = object ? dynamic_cast<const RectTransform*>(object->transform()) : nullptr;
    if (rt) {
        const Rect rect = rt->rect();
        if (rect.width > 0.0f) return (item.corners[2] - item.corners[1]).Magnitude() / rect.width;
        if (rect.height > 0.0f) return (item.corners[1] - item.corners[0]).Magnitude() / rect.height;
    }
    if (const auto* text = object ? object->GetComponent<Text>() : nullptr) {
        if (const Canvas* canvas = text->canvas()) return canvas->scaleFactor();
    }
    return 1.0f;
}

void FromText(PaintItem& out, const DrawItem& item, const GameObject* object) {
    out.kind = PaintItem::Kind::Text;
    out.lines = item.lines;
    out.fontSize = item.fontSize > 0 ? item.fontSize : 14;
    out.style = item.bold ? (item.italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                          : (item.italic ? FontStyle::Italic : FontStyle::Normal);
    out.underline = item.underline;
    if (const Text* text = object ? object->GetComponent<Text>() : nullptr) {
        out.alignment = text->alignment();
        out.lineSpacing = text->lineSpacing();
    }
    out.pixelsPerUnit = PixelsPerUnit(item, object);
}

}  // namespace

PaintItem UiPaintItems::FromItem(const DrawItem& item, const Resources& resources) {
    PaintItem out;
    out.objectName = item.objectName;
    out.corners = item.corners;
    out.color = item.color;
    const GameObject* object = item.object.Get();
    // Tested ahead of the kind, since the hole shader makes a fill of an item whatever its kind.
    if (SpotlightHole::IsHoleShader(item.material.get())) {
        // The tutorial's darkening: its colour everywhere but in the hole.
        out.kind = PaintItem::Kind::Fill;
        SpotlightHole hole;
        hole.material = item.material;
        const Graphic* graphic = object ? object->GetComponent<Graphic>() : nullptr;
        // Without a graphic on a canvas the mapping keeps its default.
        if (const Canvas* canvas = graphic ? graphic->canvas() : nullptr) hole.mapping = CanvasToScreen::Of(*canvas);
        out.hole = std::move(hole);
        return out;
    }
    switch (item.kind) {
        case DrawItem::Kind::Rect: out.kind = PaintItem::Kind::Fill; break;
        case DrawItem::Kind::Text: FromText(out, item, object); break;
        case DrawItem::Kind::Sprite: FromImage(out, item, object ? object->GetComponent<Image>() : nullptr, resources); break;
        case DrawItem::Kind::Texture:
            FromRawImage(out, item, object ? object->GetComponent<RawImage>() : nullptr, resources);
            break;
    }
    return out;
}

std::vector<PaintItem> UiPaintItems::From(const DrawList& list, const Resources& resources) {
    std::vector<PaintItem> items;
    items.reserve(list.items.size());
    for (const DrawItem& item : list.items) {
        if (IsInvisible(item.color)) continue;
        if (item.kind == DrawItem::Kind::Text && item.lines.empty()) continue;
        PaintItem painted = FromItem(item, resources);
        // Checked again because FromItem can clear the alpha, as an empty radial fill does.
        if (IsInvisible(painted.color)) continue;
        items.push_back(std::move(painted));
    }
    return items;
}

}  // namespace engine
