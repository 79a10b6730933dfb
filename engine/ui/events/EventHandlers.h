#pragma once
// The event kinds a component can receive from the event system. A
// component takes an event by deriving from its handler; the event goes to
// the nearest object, from the one under the pointer up through its
// parents, that has an enabled component taking it.
#include "engine/ui/events/EventData.h"

namespace engine {

#define ENGINE_UI_HANDLER(Name, Method, Data)        \
    class Name {                                     \
    public:                                          \
        virtual ~Name() = default;                   \
        virtual void Method(Data& eventData) = 0;    \
    };

ENGINE_UI_HANDLER(PointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_HANDLER(PointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_HANDLER(PointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_HANDLER(PointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_HANDLER(PointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_HANDLER(BeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_HANDLER(DragHandler, OnDrag, PointerEventData)
ENGINE_UI_HANDLER(EndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_HANDLER(ScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_HANDLER(SelectHandler, OnSelect, BaseEventData)
ENGINE_UI_HANDLER(DeselectHandler, OnDeselect, BaseEventData)
ENGINE_UI_HANDLER(UpdateSelectedHandler, OnUpdateSelected, BaseEventData)

#undef ENGINE_UI_HANDLER

}  // namespace engine
