/*
 * Answers two questions for the layout code: how large an object wants to be along an axis, and
 * which children take part in a layout. PreferredSize tries the object's components in a fixed
 * order and the first usable answer wins. Disabled components are passed over as if they were
 * absent.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

float LayoutUtility::PreferredSize(const RectTransform& rect, RectTransform::Axis axis) {
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    if (auto* element = rect.GetComponent<LayoutElement>(); element && element->enabled()) {
        const float preferred = horizontal ? element->preferredWidth() : element->preferredHeight();
        // A negative value means unset, so an element can fix the width at 120 and leave the
        // height to the sources below; zero counts as an answer.
        if (preferred >= 0.0f) return preferred;
    }
    if (auto* group = rect.GetComponent<LayoutGroup>(); group && group->enabled()) return group->PreferredSize(axis);
    if (auto* text = rect.GetComponent<Text>(); text && text->enabled()) {
        return horizontal ? text->preferredWidth() : text->preferredHeight();
    }
    if (auto* image = rect.GetComponent<Image>(); image && image->enabled() && image->sprite()) {
        return horizontal ? image->sprite()->width : image->sprite()->height;
    }
    const Rect r = rect.rect();
    return horizontal ? r.width : r.height;
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(const RectTransform& rect) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < rect.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i));
        if (!child || !child->gameObject()->activeSelf()) continue;
        // A disabled element cannot take its child out of the layout.
        if (auto* element = child->GetComponent<LayoutElement>(); element && element->enabled() && element->ignoreLayout()) {
            continue;
        }
        children.push_back(child);
    }
    return children;
}

}  // namespace engine
