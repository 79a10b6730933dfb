#pragma once
// Registers every UI component under its type name for templates:
// "RectTransform", "Canvas", "CanvasScaler", "GraphicRaycaster", "CanvasGroup",
// "Image", "RawImage", "Text", "Button", "Toggle", "ToggleGroup", "InputField",
// "EventTrigger", "AspectRatioFitter", "HorizontalLayoutGroup",
// "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement",
// "ContentSizeFitter", "ScrollRect", "RecyclingListView", "ListCell".
// Also registers the 3D place components (cameras are UI cameras too).
// Safe to call more than once.
namespace engine {
void RegisterUiComponents();
}
