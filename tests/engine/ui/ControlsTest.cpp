/*
 * Drives buttons, toggles and toggle groups, partly by calling them directly and partly with
 * scripted taps that travel through the event system. Each test builds a canvas, attaches
 * listeners that count or record, and compares the record with what should have been notified.
 * Delegates matter throughout: whether a listener can be removed depends on how it was made. Tests
 * that tap first run one frame with app->Step(), and use screen point (375, 667) for the canvas
 * centre.
 */
#include "UiTestSupport.h"

namespace engine::testing {
namespace {

class ControlsTest : public UiTest {};

// Stands in for a panel whose handlers are wired remove-then-add.
class ClickCounter : public Component {
public:
    int clicks = 0;
    // Keeps each notified value in order, so both missing and surplus notifications show up.
    std::vector<bool> values;
    void OnClick() { ++clicks; }
    void OnValue(bool on) { values.push_back(on); }
};

TEST_F(ControlsTest, RemovingThenAddingTheSameHandlerLeavesOneListener) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeRect<Button>("Btn", canvas->transform(), {}, {100, 100});
    auto* owner = GameObject::Create("Owner")->AddComponent<ClickCounter>();
    for (int i = 0; i < 3; ++i) {
        // Builds a new Delegate each time; it matches the earlier one because owner and method are
        // the same. On the first pass there is nothing to remove, which has to be harmless.
        button->onClick.RemoveListener(Delegate<void()>::Bind(owner, &ClickCounter::OnClick));
        button->onClick.AddListener(Delegate<void()>::Bind(owner, &ClickCounter::OnClick));
    }
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    button->Press();
    EXPECT_EQ(owner->clicks, 1);

    // Two plain lambdas are never equal, so removing one leaves the other.
    int lambdaCalls = 0;
    Delegate<void()> first = [&] { ++lambdaCalls; };
    button->onClick.AddListener(first);
    button->onClick.AddListener([&] { ++lambdaCalls; });
    button->onClick.RemoveListener([&] { ++lambdaCalls; });
    // One bound handler plus two lambdas: the fresh lambda in the removal matched none of them.
    EXPECT_EQ(button->onClick.listenerCount(), 3);
    // Removing works here because the delegate passed is the very one that was added.
    button->onClick.RemoveListener(first);
    EXPECT_EQ(button->onClick.listenerCount(), 2);
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(ControlsTest, ListenersRunInOrderAndChangesDuringAClickWaitForTheNext) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeRect<Button>("Btn", canvas->transform(), {}, {100, 100});
    std::vector<std::string> calls;
    // A keyed delegate is compared by its key and not by its body, so a later removal can name it
    // with an empty lambda.
    Delegate<void()> late = Delegate<void()>::Keyed("late", [&] { calls.push_back("late"); });
    button->onClick.AddListener([&] { calls.push_back("first"); });
    button->onClick.AddListener([&] {
        calls.push_back("second");
        button->onClick.AddListener(late);
    });
    // An exception in one listener is logged and must not keep the following ones from running.
    button->onClick.AddListener([&] { throw std::runtime_error("broken handler"); });
    button->onClick.AddListener([&] { calls.push_back("third"); });
    LogCapture log;
    button->Press();
    // The late listener was added during this press, so it is missing here and appears in the next
    // one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(log.Contains("broken handler"));
    calls.clear();
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "late"}));
    // The second listener added the keyed one again: adding does not deduplicate, removing does.
    EXPECT_EQ(button->onClick.listenerCount(), 6);
    // The list holds four original listeners and the keyed one twice; this single call takes out
    // both copies, 6 to 4.
    button->onClick.RemoveListener(Delegate<void()>::Keyed("late", [] {}));
    EXPECT_EQ(button->onClick.listenerCount(), 4);
}

TEST_F(ControlsTest, ClickThroughTheEventSystemRespectsInteractableAndGroups) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeRect<Button>("Btn", canvas->transform(), {0, 0}, {200, 100});
    // The button has no graphic of its own here, so the child image is what the pointer can hit.
    MakeRect<Image>("Face", button->transform(), {0, 0}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    app->Step();

    Tap({375, 667});  // on the child image: the click goes up to the button
    EXPECT_EQ(clicks, 1);
    // The button reaches 100 to each side of the centre, so 150 lies outside.
    Tap({375 + 150, 667});  // outside
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);

    // The group sits on the canvas, above the button, so its flag has to reach controls further
    // down the tree.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    Tap({375, 667});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ReleasingElsewhereOrDraggingAwayIsNoClick) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeRect<Button>("Btn", canvas->transform(), {0, 0}, {200, 100});
    button->gameObject()->AddComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    app->Step();
    // The release at y 900 is 233 above the centre, while the button reaches only 50.
    Play(InputScript().Press({375, 667}).MoveTo({375, 900}).Release({375, 900}));
    EXPECT_EQ(clicks, 0);
    // Moving a little within the button still clicks.
    Play(InputScript().Press({375, 667}).MoveTo({380, 670}).Release({380, 670}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleNotifiesOnlyOnARealChange) {
    Canvas* canvas = MakeCanvas();
    auto* toggle = MakeRect<Toggle>("Tog", canvas->transform(), {}, {80, 80});
    toggle->gameObject()->AddComponent<Image>();
    auto* mark = MakeRect<Image>("Check", toggle->transform(), {}, {40, 40});
    toggle->SetGraphic(mark);
    auto* owner = GameObject::Create("Owner")->AddComponent<ClickCounter>();
    toggle->onValueChanged.AddListener(Delegate<void(bool)>::Bind(owner, &ClickCounter::OnValue));
    app->Step();

    // A toggle starts off, and its graphic's enabled flag follows the state.
    EXPECT_FALSE(mark->enabled());
    toggle->SetIsOn(false);
    EXPECT_TRUE(owner->values.empty());
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(owner->values, (std::vector<bool>{true}));
    EXPECT_TRUE(mark->enabled());
    // Turns the toggle off without a record, so the tap below switches it on again and adds a
    // second true, not a false.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(owner->values.size(), 1u);
    Tap({375, 667});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(owner->values, (std::vector<bool>{true, true}));
    Tap({375, 667});
    EXPECT_EQ(owner->values, (std::vector<bool>{true, true, false}));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    auto* a = MakeRect<Toggle>("A", canvas->transform(), {-100, 0}, {80, 80});
    auto* b = MakeRect<Toggle>("B", canvas->transform(), {100, 0}, {80, 80});
    a->gameObject()->AddComponent<Image>();
    b->gameObject()->AddComponent<Image>();
    // A is switched on before either toggle joins, and the listeners come after the joining, so
    // the setup leaves nothing in the record.
    a->SetIsOn(true);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> changes;
    a->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("A") + (on ? "1" : "0")); });
    b->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("B") + (on ? "1" : "0")); });
    app->Step();
    Tap({375 + 100, 667});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A0", "B1"}));
    Tap({375 + 100, 667});  // the one that is on stays on
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
