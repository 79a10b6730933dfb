#include "UiTestSupport.h"

#include "engine/ui/scroll/RecyclingListView.h"
#include "engine/ui/scroll/ScrollRect.h"

namespace engine::testing {
namespace {

// A 400 x 300 vertical list in the middle of a 750 x 1334 screen, with two
// cell templates: "Short" rows 50 high and "Tall" rows 100 high.
class ListViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* frame = MakeRect("List", canvas->transform(), {}, {400, 300});
        scroll = frame->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        GameObject* content = GameObject::CreateWith<RectTransform>("Content", frame->transform());
        auto* contentRect = static_cast<RectTransform*>(content->transform());
        contentRect->SetAnchorMin({0, 1});
        contentRect->SetAnchorMax({1, 1});
        contentRect->SetSizeDelta({0, 0});
        scroll->SetContent(contentRect);
        list = frame->gameObject()->AddComponent<RecyclingListView>();
        list->SetDefaultCellSize(50);
        list->AddCellTemplate(MakeTemplate("Short", content->transform(), 50));
        list->AddCellTemplate(MakeTemplate("Tall", content->transform(), 100));
    }

    GameObject* MakeTemplate(const std::string& name, Transform* parent, float height) {
        Image* image = MakeRect(name, parent, {}, {400, height});
        return image->gameObject();
    }

    // Rows choose their template: every third row is tall.
    RecyclingListView::CellProvider Provider(int rows) {
        return [this, rows](RecyclingListView& view, int index) -> ListCell* {
            ++asked;
            if (index < 0 || index >= rows) return nullptr;
            ListCell* cell = view.NewCell(index % 3 == 2 ? "Tall" : "Short");
            if (!cell->initialized()) {
                cell->SetInitialized();
                ++initialised;
            }
            return cell;
        };
    }

    std::vector<int> ShownRows() const {
        std::vector<int> rows;
        for (ListCell* cell : list->ShownCells()) rows.push_back(cell->itemIndex());
        return rows;
    }
    int CellObjects() const { return list->scrollRect()->content()->childCount(); }

    ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
    int asked = 0;
    int initialised = 0;
};

TEST_F(ListViewTest, OnlyRowsInViewHaveCellsAndCellsAreReused) {
    list->SetSnap(false);
    list->Initialize(1000, [this](RecyclingListView& view, int) -> ListCell* {
        ListCell* cell = view.NewCell("Short");
        if (!cell->initialized()) {
            cell->SetInitialized();
            ++initialised;
        }
        return cell;
    });
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 50000.0f);
    for (int step = 0; step < 200; ++step) {
        list->MoveToItemIndex(step * 5, 10);
    }
    // The end is clamped: the last six rows fill the view.
    EXPECT_EQ(ShownRows(), (std::vector<int>{994, 995, 996, 997, 998, 999}));
    // Two templates plus at most seven rows in view at once, however far it scrolled.
    EXPECT_LE(CellObjects(), 2 + 7);
    EXPECT_LE(initialised, 7);
    EXPECT_EQ(list->ShownCellByIndex(0)->itemIndex(), 994);
    EXPECT_EQ(list->ShownCellByIndex(6), nullptr);
    EXPECT_EQ(list->ShownCellByItemIndex(997)->itemIndex(), 997);
    EXPECT_EQ(list->ShownCellByItemIndex(3), nullptr);
}

TEST_F(ListViewTest, ProviderChoosesTemplatesAndRowsTakeTheirOwnHeights) {
    list->Initialize(30, Provider(30));
    // Rows 0, 1 short, 2 tall, 3, 4 short, 5 tall: 0, 50, 100, 200, 250, 300 ...
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_NE(list->ShownCellByIndex(2), nullptr);
    EXPECT_EQ(list->ShownCellByIndex(2)->templateName(), "Tall");
    EXPECT_EQ(list->ShownCellByIndex(1)->templateName(), "Short");
    EXPECT_FLOAT_EQ(list->ShownCellByIndex(2)->rectTransform()->anchoredPosition().y, -100.0f);
    EXPECT_FLOAT_EQ(list->ShownCellByIndex(3)->rectTransform()->anchoredPosition().y, -200.0f);
    // Ten groups of three rows: 50 + 50 + 100 each, once every row has been seen.
    for (int row = 0; row < 30; ++row) list->MoveToItemIndex(row);
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 2000.0f);
    EXPECT_EQ(ShownRows().back(), 29);
    EXPECT_FLOAT_EQ(list->ShownCells().back()->rectTransform()->anchoredPosition().y, -1900.0f);
    // The cells stand where the list says: row 29's bottom is the list's bottom edge.
    const auto corners = list->ShownCells().back()->rectTransform()->GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 667 - 150, 0.01);
}

TEST_F(ListViewTest, ItemCountWithAndWithoutResettingTheScroll) {
    list->Initialize(30, Provider(30));
    list->MoveToItemIndex(12);
    const float offset = scroll->content()->anchoredPosition().y;
    EXPECT_GT(offset, 0.0f);
    list->SetProvider(Provider(40));
    list->SetItemCount(40, false);
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, offset);
    EXPECT_EQ(ShownRows().front(), 12);
    list->SetItemCount(40, true);
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, 0.0f);
    EXPECT_EQ(ShownRows().front(), 0);
    list->SetItemCount(2, false);
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1}));
    list->SetItemCount(0, false);
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(ListViewTest, RefreshAsksAgainForShownRowsOnlyAndKeepsTheirCells) {
    list->Initialize(30, Provider(30));
    const std::vector<ListCell*> before = list->ShownCells();
    const int made = initialised;
    asked = 0;
    list->RefreshShownCells();
    EXPECT_EQ(asked, static_cast<int>(before.size()));
    EXPECT_EQ(list->ShownCells(), before);
    EXPECT_EQ(initialised, made);
}

TEST_F(ListViewTest, ProviderWithoutACellLeavesTheRowEmpty) {
    list->Initialize(5, [](RecyclingListView& view, int index) -> ListCell* {
        ListCell* cell = view.NewCell("Short");
        return index == 1 ? nullptr : cell;  // took a cell and did not use it
    });
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 2, 3, 4}));
    // The cell taken for row 1 went back to the pool and served row 2.
    EXPECT_EQ(CellObjects(), 2 + 4);
    EXPECT_EQ(list->NewCell("Nope"), nullptr);
}

TEST_F(ListViewTest, SnapDistancesAreMeasuredFromTheViewportCentre) {
    list->Initialize(30, [](RecyclingListView& view, int) { return view.NewCell("Short"); });
    list->UpdateSnapData();
    // Centre at 150 from the top; row 2 spans 100..150 (centre 125), row 3 150..200.
    EXPECT_FLOAT_EQ(list->ShownCellByItemIndex(2)->distanceFromSnapCenter(), 25.0f);
    EXPECT_FLOAT_EQ(list->ShownCellByItemIndex(3)->distanceFromSnapCenter(), -25.0f);
    EXPECT_FLOAT_EQ(list->ShownCellByItemIndex(0)->distanceFromSnapCenter(), 125.0f);
    list->MoveToItemIndex(0, 40);
    list->UpdateSnapData();
    EXPECT_FLOAT_EQ(list->ShownCellByItemIndex(3)->distanceFromSnapCenter(), 15.0f);

    // With snapping on, a released list glides until a row's centre meets the viewport centre.
    list->SetSnap(true);
    app->StepFrames(60);
    list->UpdateSnapData();
    EXPECT_NEAR(list->ShownCellByItemIndex(3)->distanceFromSnapCenter(), 0.0f, 0.5f);
}

TEST_F(ListViewTest, DraggingScrollsOnlyTheEnabledAxis) {
    list->Initialize(30, Provider(30));
    app->Step();
    // Moves of 20 px per frame; the drag starts after the first move, so 80 of the 100 px scroll.
    Play(InputScript().Drag({375, 667}, {375 + 100, 767}, 5));
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 80.0f, 0.01);
    EXPECT_NEAR(scroll->content()->anchoredPosition().x, 0.0f, 0.01);
    EXPECT_EQ(ShownRows().front(), 1);
    scroll->SetVertical(false);
    Play(InputScript().Drag({375, 667}, {375, 767}, 5));
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 80.0f, 0.01);
}

TEST_F(ListViewTest, ScrollingStopsAtTheEnds) {
    list->Initialize(30, Provider(30));
    app->Step();
    Play(InputScript().Drag({375, 667}, {375, 500}, 5));
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0.0f, 0.01);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
    // Rows not yet seen count as 50 high; the end is found as they are measured.
    scroll->ScrollToEnd();
    list->UpdateShownCells();
    EXPECT_EQ(ShownRows().back(), 29);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
    EXPECT_NEAR(list->ShownCells().back()->rectTransform()->GetWorldCorners()[0].y, 667 - 150, 0.01);
    list->MoveToItemIndex(0);
    list->ScrollToEnd();
    EXPECT_EQ(ShownRows().back(), 29);
    for (int row = 0; row < 30; ++row) list->MoveToItemIndex(row);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 850.0f, 0.01);
}

TEST_F(ListViewTest, FlickKeepsMovingAndSlowsDown) {
    scroll->SetInertia(true);
    list->Initialize(30, Provider(30));
    app->Step();
    Play(InputScript().Drag({375, 600}, {375, 800}, 4));
    const float released = scroll->content()->anchoredPosition().y;
    app->StepFrames(5);
    const float later = scroll->content()->anchoredPosition().y;
    EXPECT_GT(later, released);
    app->StepFrames(300);
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace engine::testing
