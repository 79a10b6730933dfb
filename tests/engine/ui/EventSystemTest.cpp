/*
 * Checks which UI object a pointer hits and which events that object then receives. The first
 * tests place overlapping images and ask EventSystem::RaycastAll directly, with hits ordered front
 * to back. The later ones play scripted taps and drags and compare the events recorded by
 * triggers, buttons or a probe component. A frame runs before the first query or gesture. The
 * canvas centre is at screen point (375, 667), so an image 300 wide placed there spans x 225 to
 * 525.
 */
#include "UiTestSupport.h"

#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/graphics/RaycastFilter.h"

namespace engine::testing {
namespace {

class EventSystemTest : public UiTest {};

// Lets pointers through inside a hole, like the tutorial's spotlight mask.
class HoleFilter : public Component, public RaycastFilter {
public:
    // In the same screen coordinates as the pointer, given as x, y, width and height.
    Rect hole;
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override {
        (void)eventCamera;
        // False inside the hole rejects the hit for this object's graphic, and the raycast goes on
        // to whatever lies behind it.
        return !hole.Contains(screenPoint);
    }
};

// Returns null when nothing is hit, so callers can compare the result directly with an expected
// object.
GameObject* TopHit(Vector2 point) {
    const auto hits = EventSystem::current()->RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreHitFirst) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeRect("Back", canvas->transform(), {}, {300, 300});
    // Spans x 245 to 345, while Front spans 325 to 625. So 230 meets only Back, 290 meets Back and
    // its child, and 330 meets all three.
    Image* child = MakeRect("BackChild", back->transform(), {-80, 0}, {100, 100});
    Image* front = MakeRect("Front", canvas->transform(), {100, 0}, {300, 300});
    app->Step();
    EXPECT_EQ(TopHit({375 + 120, 667}), front->gameObject());
    EXPECT_EQ(TopHit({230, 667}), back->gameObject());
    EXPECT_EQ(TopHit({290, 667}), child->gameObject());
    const auto all = EventSystem::current()->RaycastAll({330, 667});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject.Get(), front->gameObject());
    EXPECT_EQ(all[1].gameObject.Get(), child->gameObject());
    EXPECT_EQ(all[2].gameObject.Get(), back->gameObject());

    // Drawing order follows sibling order, so moving Front to first place puts Back on top of it
    // at x 495. No frame runs in between.
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopHit({375 + 120, 667}), back->gameObject());
}

TEST_F(EventSystemTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeRect("Back", canvas->transform(), {}, {300, 300});
    Image* hidden = MakeRect("Hidden", canvas->transform(), {}, {300, 300});
    // Active itself, but under an inactive parent, which has to be enough to hide it.
    Image* inHidden = MakeRect("InHidden", hidden->transform(), {}, {300, 300});
    Image* noTarget = MakeRect("NoTarget", canvas->transform(), {}, {300, 300});
    Image* disabled = MakeRect("Disabled", canvas->transform(), {}, {300, 300});
    hidden->gameObject()->SetActive(false);
    noTarget->SetRaycastTarget(false);
    disabled->SetEnabled(false);
    (void)inHidden;
    app->Step();
    EXPECT_EQ(TopHit({375, 667}), back->gameObject());
    // TopHit alone would miss a skipped graphic that still sat lower in the list, hence the count.
    EXPECT_EQ(EventSystem::current()->RaycastAll({375, 667}).size(), 1u);
}

TEST_F(EventSystemTest, RaycastFiltersDecidePointByPoint) {
    Canvas* canvas = MakeCanvas();
    Image* below = MakeRect("Below", canvas->transform(), {}, {300, 300});
    Image* mask = MakeRect("Mask", canvas->transform(), {}, {750, 1334});
    auto* filter = mask->gameObject()->AddComponent<HoleFilter>();
    // The hole covers x 325 to 425, so the centre falls through to Below while 435 still hits the
    // mask.
    filter->hole = Rect{375 - 50, 667 - 50, 100, 100};
    app->Step();
    EXPECT_EQ(TopHit({375, 667}), below->gameObject());
    EXPECT_EQ(TopHit({375 + 60, 667}), mask->gameObject());
    // A disabled filter has no say, and the mask becomes solid over its whole area.
    filter->SetEnabled(false);
    EXPECT_EQ(TopHit({375, 667}), mask->gameObject());
}

TEST_F(EventSystemTest, CanvasGroupAlphaMultipliesAndBlockingCanBeSwitchedOff) {
    Canvas* canvas = MakeCanvas();
    Image* below = MakeRect("Below", canvas->transform(), {}, {300, 300});
    Image* panel = MakeRect("Panel", canvas->transform(), {}, {300, 300});
    Image* icon = MakeRect("Icon", panel->transform(), {}, {100, 100});
    icon->SetColor(Color(1, 1, 1, 0.5f));
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    auto* inner = icon->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.8f);
    app->Step();

    // Kept in a variable because Find returns a pointer into the list, which must outlive the
    // checks.
    DrawList list = UiRuntime::For(*app).BuildDrawList();
    ASSERT_NE(list.Find("Icon"), nullptr);
    // The icon's own alpha times both groups: 0.5 * 0.5 * 0.8 = 0.2. Ignoring the parents below
    // drops the outer factor and gives 0.4.
    EXPECT_NEAR(list.Find("Icon")->color.a, 0.5f * 0.5f * 0.8f, 1e-5);
    EXPECT_NEAR(list.Find("Panel")->color.a, 0.5f, 1e-5);
    EXPECT_NEAR(list.Find("Below")->color.a, 1.0f, 1e-5);
    inner->SetIgnoreParentGroups(true);
    EXPECT_NEAR(UiRuntime::For(*app).BuildDrawList().Find("Icon")->color.a, 0.5f * 0.8f, 1e-5);

    EXPECT_EQ(TopHit({375, 667}), icon->gameObject());
    outer->SetBlocksRaycasts(false);
    // The inner group ignores its parents, so the icon still takes pointers; the panel does not.
    EXPECT_EQ(TopHit({375, 667}), icon->gameObject());
    // x 495 is inside the panel but outside the icon, so it shows the panel alone letting the
    // pointer through.
    EXPECT_EQ(TopHit({375 + 120, 667}), below->gameObject());
    // Now the outer group's setting reaches the icon as well, and the centre falls through both.
    inner->SetIgnoreParentGroups(false);
    EXPECT_EQ(TopHit({375, 667}), below->gameObject());
}

TEST_F(EventSystemTest, TriggerReceivesThePointerSequence) {
    Canvas* canvas = MakeCanvas();
    Image* area = MakeRect("Area", canvas->transform(), {}, {400, 400});
    auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    const std::vector<std::pair<EventTriggerType, std::string>> kinds{
        {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end"},
        {EventTriggerType::Select, "select"},      {EventTriggerType::UpdateSelected, "update"}};
    for (const auto& [type, label] : kinds) {
        // The explicit label = label makes a copy, because C++17 does not allow capturing a
        // structured binding by name.
        trigger->AddListener(type, [&seen, label = label](BaseEventData&) {
            // Folds a run of updates into one entry, since it comes once per frame while something
            // is selected. Other events are kept even when repeated.
            if (seen.empty() || seen.back() != label || label != "update") seen.push_back(label);
        });
    }
    app->Step();
    Tap({375, 667});
    // The final update shows that the object stays selected after the finger has left.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "select", "down", "update", "up", "click", "exit", "update"}));

    // Clears the selection so that the next press selects again; the record is emptied afterwards
    // so that it holds only the drag.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    seen.clear();
    Play(InputScript().Drag({375, 667}, {375, 767}, 2));
    // The click still arrives here, because the object that was pressed also handles the drag.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "select", "down", "update", "begin", "drag", "update", "drag",
                                              "update", "up", "click", "end", "exit", "update"}));
}

TEST_F(EventSystemTest, DragGoesToTheNearestDragHandlerAndCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    Image* list = MakeRect("List", canvas->transform(), {}, {400, 400});
    auto* listTrigger = list->gameObject()->AddComponent<EventTrigger>();
    auto* button = MakeRect<Button>("Cell", list->transform(), {}, {100, 100});
    button->gameObject()->AddComponent<Image>();
    int clicks = 0;
    int drags = 0;
    button->onClick.AddListener([&] { ++clicks; });
    listTrigger->AddListener(EventTriggerType::Drag, [&](BaseEventData&) { ++drags; });
    app->Step();
    // The release at y 700 is still inside the cell, which spans 617 to 717, so only the drag can
    // be what stops the click. The three moves give three drags on the list, since the cell has no
    // drag handler.
    Play(InputScript().Drag({375, 667}, {375, 700}, 3));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drags, 3);
    EXPECT_FALSE(button->isPointerDown());
}

// Game code deciding, on the finger-up frame, whether a tap was meant for the scene.
class OverUiProbe : public Component {
public:
    std::vector<bool> onUp;

protected:
    void Update() override {
        // Reads the state in the middle of the frame, as a script would, so the pointer must not
        // yet count as gone when the button goes up.
        if (InputSystem::Current().GetMouseButtonUp(0)) onUp.push_back(EventSystem::current()->IsPointerOverGameObject());
    }
};

TEST_F(EventSystemTest, PointerOverUiIsKnownOnTheFrameTheFingerLifts) {
    Canvas* canvas = MakeCanvas();
    MakeRect("Panel", canvas->transform(), {}, {200, 200});
    auto* probe = GameObject::Create("Probe")->AddComponent<OverUiProbe>();
    app->Step();
    Tap({375, 667});
    Tap({10, 10});
    EXPECT_EQ(probe->onUp, (std::vector<bool>{true, false}));
    // Once the gesture is over no finger rests on anything, so the answer must not linger from the
    // last tap.
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AHandlerDestroyingItsObjectDoesNotBreakTheFrame) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeRect<Button>("Btn", canvas->transform(), {}, {100, 100});
    button->gameObject()->AddComponent<Image>();
    GameObject* object = button->gameObject();
    // Captures the object by value, since the button itself is destroyed while its own click event
    // is still running.
    button->onClick.AddListener([object] { DestroyImmediate(object); });
    app->Step();
    Tap({375, 667});
    EXPECT_EQ(canvas->transform()->childCount(), 0);
    // A second tap at the same place would run into any reference to the destroyed button left in
    // the event system.
    Tap({375, 667});
}

}  // namespace
}  // namespace engine::testing
