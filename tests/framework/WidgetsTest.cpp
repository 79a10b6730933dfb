/*
 * Drives tab groups, list cells and a pointer relay built from templates under a live panel layer.
 * Pressing a tab's button makes the group activate that button and view, deactivate the rest and
 * report the index to its callback. List cells have their button wired by InitItem, get an index
 * from SetItemData and pass it on when pressed. The relay test goes further out and plays scripted
 * taps through the input system, so it needs frames to run before and after each tap.
 */
#include <gtest/gtest.h>

#include "PanelTestBase.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/util/UGUIHelper.h"
#include "framework/widgets/ItemDataView.h"
#include "framework/widgets/KUIEventListener.h"
#include "framework/widgets/TableGroup.h"

namespace frameworktest {
namespace {

class TabGroupTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::Transform* tabs = UGUIHelper::AddChild(layers()->LayerRoot(UILevel::Level1), "UI/Tabs");
        ASSERT_NE(tabs, nullptr);
        group = tabs->gameObject()->GetComponent<TableGroup>();
        ASSERT_NE(group, nullptr);
    }

    TableBtn* Btn(int i) const { return group->tableChilds[static_cast<std::size_t>(i)].tableBtn.Get(); }
    bool Shown(const char* path) const { return group->transform()->Find(path)->gameObject()->activeSelf(); }
    // Call this after Init(): views given as templates are created during InitChild, and the
    // pointers are used here unchecked.
    std::vector<bool> ViewsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) shown.push_back(group->ViewAt(i)->gameObject()->activeSelf());
        return shown;
    }
    // Records reported indices. Choosing the default tab is not reported, as the tests find no
    // entry for it after Init().
    void Init(int index) {
        group->InitChild(index, [this](int active) { clicks.push_back(active); });
    }

    TableGroup* group = nullptr;
    std::vector<int> clicks;
};

TEST_F(TabGroupTest, StartsOnTheDefaultPairAndMakesTemplateViewsUnderTheGroup) {
    Init(0);
    EXPECT_TRUE(group->Init);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->ActiveIndex(), 0);
    EXPECT_EQ(group->GetActiveTable(), 0);
    // The third pair refers to a template, so the group must show a copy of its own, parented
    // under itself and with no size offset, and leave the template alone.
    engine::GameObject* made = group->ViewAt(2)->gameObject();
    EXPECT_FALSE(made->IsTemplate());
    EXPECT_EQ(made->transform()->parent(), group->transform());
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(made->transform())->sizeDelta(), engine::Vector2(0, 0));
    EXPECT_TRUE(Shown("Buttons/B0/On"));
    EXPECT_FALSE(Shown("Buttons/B0/Off"));
    // The active tab's button is switched off while its pair is shown, so it cannot be pressed
    // twice in a row.
    EXPECT_FALSE(Btn(0)->button->interactable());
    EXPECT_TRUE(Btn(1)->button->interactable());
}

TEST_F(TabGroupTest, ADefaultBeyondThePairsLeavesEverythingInactive) {
    // There are three pairs, so 7 is out of range. It is not clamped to the last one: nothing
    // becomes active and both index getters give -1.
    Init(7);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->ActiveIndex(), -1);
    EXPECT_EQ(group->GetActiveTable(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Btn(i)->IsActive());
}

TEST_F(TabGroupTest, PressingATabActivatesItsPairAndCallsBackOnce) {
    Init(0);
    Btn(1)->button->Press();
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(clicks, std::vector<int>{1});
    // The active tab refuses presses while SwitchInteractable is set.
    Btn(1)->button->Press();
    EXPECT_EQ(clicks, std::vector<int>{1});
    // Without it the active tab can be pressed again.
    Btn(2)->button->Press();
    Btn(2)->button->Press();
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(group->GetActiveTable(), 2);
    // Tab 1 takes presses again once tab 2 has become the active one.
    EXPECT_TRUE(Btn(1)->button->interactable());
}

TEST_F(TabGroupTest, InitialisingAgainLeavesOneWiringPerButton) {
    Init(0);
    Init(1);
    Btn(0)->button->Press();
    // A listener left over from the first Init() would make this {0, 0}.
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(Btn(0)->button->onClick.listenerCount(), 1);
}

TEST_F(TabGroupTest, ClicksByIndexGoThroughTheMediator) {
    Init(0);
    // Selecting by index takes the same route as a press: the view changes and the callback runs
    // once.
    group->OnTableClick(2);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabGroupTest, AnInvalidTabShowsOnlyItsInvalidLookWhileKeepingItsState) {
    Init(0);
    TableBtn* tab = Btn(1);
    tab->SetInvalid(true);
    EXPECT_TRUE(Shown("Buttons/B1/Invalid"));
    EXPECT_FALSE(Shown("Buttons/B1/On"));
    EXPECT_FALSE(Shown("Buttons/B1/Off"));
    // Activating an invalid tab changes its stored state but not its look. The state appears when
    // the mark is cleared: On is shown then, not the Off look it would have had at the start.
    tab->SetTable(true);
    EXPECT_TRUE(tab->IsActive());
    EXPECT_TRUE(Shown("Buttons/B1/Invalid"));
    EXPECT_FALSE(Shown("Buttons/B1/On"));
    tab->SetInvalid(false);
    EXPECT_FALSE(Shown("Buttons/B1/Invalid"));
    EXPECT_TRUE(Shown("Buttons/B1/On"));
    EXPECT_FALSE(Shown("Buttons/B1/Off"));
}

TEST_F(TabGroupTest, SwitchActiveHidesTheActiveTabsButton) {
    // Set before Init(), because the first selection is what hides the button.
    Btn(1)->SwitchActive = true;
    Init(1);
    EXPECT_FALSE(Btn(1)->gameObject()->activeSelf());
    group->SetTable(0);
    EXPECT_TRUE(Btn(1)->gameObject()->activeSelf());
}

class ListCellTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::Transform* row = UGUIHelper::AddChild(layers()->LayerRoot(UILevel::Level1), "UI/Row");
        ASSERT_NE(row, nullptr);
        multi = row->gameObject()->GetComponent<MultiDataItem>();
        ASSERT_NE(multi, nullptr);
        ASSERT_EQ(multi->items.size(), 2u);
    }
    MultiDataItem* multi = nullptr;
};

TEST_F(ListCellTest, ACellReportsItsIndexAndClickData) {
    ItemDataView* left = multi->items[0].Get();
    std::vector<std::string> clicked;
    left->onItemClick = [&](int index, const std::any& data) {
        clicked.push_back(std::to_string(index) + ":" + std::any_cast<std::string>(data));
    };
    // The callback receives ClickData and not the value passed to SetItemData, hence "4:oak". It
    // must be stored as a std::string, since any_cast needs the exact type and would throw for a
    // string literal.
    left->ClickData = std::string("oak");
    left->InitItem();
    // Initialising twice must still leave one listener; a second one would record the click twice.
    left->InitItem();
    left->SetItemData(std::string("ignored"), 4, 1);
    EXPECT_EQ(left->itemIdx, 4);
    left->itemBtn->Press();
    EXPECT_EQ(clicked, std::vector<std::string>{"4:oak"});

    // With the handler cleared, the button is still wired, so the press must cope with an empty
    // function.
    left->onItemClick = nullptr;
    left->itemBtn->Press();
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ListCellTest, ACellWithoutAButtonNeverCallsBack) {
    auto* cell = engine::GameObject::CreateWith<engine::RectTransform>("Bare")->AddComponent<ItemDataView>();
    int calls = 0;
    cell->onItemClick = [&](int, const std::any&) { ++calls; };
    // The cell has no button assigned, so InitItem must get by without one.
    cell->InitItem();
    EXPECT_EQ(calls, 0);
}

TEST_F(ListCellTest, ARowInitialisesEachCellAndWiresNoButtonOfItsOwn) {
    multi->InitItem();
    // The row has a button too, but its InitItem passes the work on to its cells and leaves that
    // button without a listener.
    EXPECT_EQ(multi->itemBtn->onClick.listenerCount(), 0);
    for (auto& item : multi->items) EXPECT_EQ(item->itemBtn->onClick.listenerCount(), 1);
}

class PointerRelayTest : public PanelTest {
protected:
    // Steps frames until the script has ended and then one more, so a caller can check the outcome
    // as soon as this returns.
    void Tap(engine::Vector2 point) {
        auto& input = engine::InputSystem::For(*app);
        input.Play(engine::InputScript().Tap(point));
        while (input.IsScriptPlaying()) Step();
        Step();
    }
};

TEST_F(PointerRelayTest, RelaysPointerEventsUntilItIsDestroyed) {
    engine::Transform* row = UGUIHelper::AddChild(layers()->LayerRoot(UILevel::Level1), "UI/Row");
    engine::GameObject* target = row->Find("Left")->gameObject();
    KUIEventListener* relay = KUIEventListener::Get(target);
    // Asking twice gives the same component, so handlers set through one pointer are not lost to a
    // second relay.
    EXPECT_EQ(KUIEventListener::Get(target), relay);
    std::vector<std::string> heard;
    relay->onClick = [&] { heard.push_back("click"); };
    relay->onPointerDown = [&](engine::PointerEventData&) { heard.push_back("down"); };
    relay->onPointerUp = [&](engine::PointerEventData&) { heard.push_back("up"); };
    relay->onSelect = [&](engine::GameObject* object) { heard.push_back("select:" + object->name()); };
    Step();
    // Taps are given in screen points, so the target's world position is converted with the
    // canvas's event camera. The Step() before it gives the new row a frame to be laid out.
    const engine::Vector2 at = engine::RectTransformUtility::WorldToScreenPoint(
        manager()->RootCanvas()->eventCamera(), target->transform()->position());
    Tap(at);
    EXPECT_EQ(heard, (std::vector<std::string>{"select:Left", "down", "up", "click"}));

    heard.clear();
    // Removes the relay component and leaves its object in place, so the second tap lands on the
    // same target and the silence is due to the missing relay.
    engine::DestroyImmediate(relay);
    Tap(at);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace frameworktest
