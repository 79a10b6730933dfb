/*
 * Ties the type names used in templates to the C++ component classes, one registry entry for each.
 * The scene components are registered first through their own function, so a single call here
 * covers both the UI and the 3D place.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "engine/scene3d/SceneComponents.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ListCell.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"

namespace engine {

void RegisterUiComponents() {
    RegisterSceneComponents();
    // The name is a separate string, not derived from the class, so renaming a class leaves
    // existing templates working as long as the string stays the same. A new UI component needs
    // its own line here to be registered along with the others.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    // The layout groups are registered as their three concrete kinds; there is no entry for a
    // plain "LayoutGroup".
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    // The list view and its cell are separate components with separate entries, so a template can
    // name each on its own object.
    ComponentRegistry::Register<RecyclingListView>("RecyclingListView");
    ComponentRegistry::Register<ListCell>("ListCell");
}

}  // namespace engine
