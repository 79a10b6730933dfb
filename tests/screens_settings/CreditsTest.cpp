// The credits: headings in front of every run of one group, and a list whose
// recycled cells select the row they show when tapped.
#include <string>
#include <vector>

#include "SettingsTest.h"
#include "core/tables/models/StaffModel.h"
#include "screens/settings/CreditRows.h"
#include "screens/settings/SettingMemberItem.h"
#include "screens/settings/SettingTitleItem.h"

namespace settingstest {
namespace {

// Builds a plain staff row whose third value comes from the id and whose last is -1. Shape reads
// neither of them, so id and title alone decide the comparisons below.
Staff Row(int id, int title) { return Staff{id, title, 8000 + id, -1}; }

// Each row as "id/title" (headings as "-1/title").
std::vector<std::string> Shape(const std::vector<Staff>& rows) {
    std::vector<std::string> shape;
    for (const Staff& row : rows) shape.push_back(std::to_string(row.id) + "/" + std::to_string(row.title));
    return shape;
}

TEST(CreditRowsTest, EveryRunOfOneGroupGetsAHeadingInFront) {
    struct Case {
        const char* name;
        std::vector<Staff> rows;
        std::vector<std::string> expected;
    };
    // A heading is tied to a run of neighbouring rows, not to a group as a whole: titles 1, 2, 1
    // give three headings, with "-1/1" appearing twice, and the people keep their order.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one group", {Row(1, 1), Row(2, 1)}, {"-1/1", "1/1", "2/1"}},
        {"two groups", {Row(1, 1), Row(2, 2), Row(3, 2)}, {"-1/1", "1/1", "-1/2", "2/2", "3/2"}},
        {"a group split by another", {Row(1, 1), Row(2, 2), Row(3, 1)}, {"-1/1", "1/1", "-1/2", "2/2", "-1/1", "3/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Shape(WithCreditHeaders(c.rows)));
    }
}

class CreditsTest : public SettingsTest {
protected:
    // Gives null when the settings panel did not open, so callers must assert on the result. Two
    // frames run after the press so that the list's cells can be looked up on return.
    SettingMakerList* OpenCredits() {
        SettingPanel* panel = OpenSettings();
        if (!panel) return nullptr;
        Press(panel->makerBtn.Get());
        app_->StepFrames(2);
        return panel->makerList.Get();
    }
    template <class Cell>
    static Cell* ShownCell(SettingMakerList& credits, int row) {
        // The cast yields null both for a row that has no cell on screen and for a cell of the
        // other kind, so one ASSERT_TRUE covers both.
        return dynamic_cast<Cell*>(credits.loopList->ShownCellByItemIndex(row));
    }
};

TEST_F(CreditsTest, TheCreditsListEveryoneUnderTheirGroupsHeading) {
    StartAsGuest();
    SettingMakerList* credits = OpenCredits();
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->gameObject()->activeSelf());
    const std::vector<Staff> expected = WithCreditHeaders(StaffModel::Instance().GetAllStaff());
    // Fatal, because the rows of expected are used below to predict what the cells at the same
    // indexes show.
    ASSERT_EQ(Shape(expected), Shape(credits->staffList));
    EXPECT_EQ(static_cast<int>(expected.size()), credits->loopList->itemCount());
    // -1 means that no row is selected.
    EXPECT_EQ(-1, credits->CurIdx);

    auto* heading = ShownCell<SettingTitleItem>(*credits, 0);
    ASSERT_TRUE(heading) << "the first row is a heading";
    // A heading's text is found from its group number plus 1000, so group 1 reads document 1001.
    EXPECT_EQ(Doc(expected[0].title + 1000), heading->title->text());
    auto* first = ShownCell<SettingMemberItem>(*credits, 1);
    ASSERT_TRUE(first);
    // The name is a document id, not the text itself.
    EXPECT_EQ(Doc(expected[1].name), first->member->text());

    // Back hides the list; the panel stays.
    Press(credits->backBtn.Get());
    EXPECT_FALSE(credits->gameObject()->activeSelf());
}

TEST_F(CreditsTest, ATapOnARecycledCellSelectsTheRowItShowsNow) {
    StartAsGuest();
    SettingMakerList* credits = OpenCredits();
    ASSERT_TRUE(credits);
    const std::vector<Staff>& rows = credits->staffList;
    const int last = static_cast<int>(rows.size()) - 1;
    // A person without a word cannot be tapped, so the tap at the end would prove nothing on such
    // a row.
    ASSERT_NE(-1, rows[static_cast<std::size_t>(last)].word) << "the table's last person has a word";
    ASSERT_FALSE(credits->loopList->ShownCellByItemIndex(last)) << "the list is too short to scroll";

    // Tap a person at the top, so the cell is wired, then scroll it away.
    auto* top = ShownCell<SettingMemberItem>(*credits, 1);
    ASSERT_TRUE(top && top->Clickable());
    Press(top->itemBtn.Get());
    EXPECT_EQ(1, credits->CurIdx);
    EXPECT_TRUE(top->wordRoot->activeSelf());

    credits->loopList->ScrollToEnd();
    app_->StepFrames(2);
    // With row 0 gone, the cells from the top are free to be reused further down.
    ASSERT_FALSE(credits->loopList->ShownCellByItemIndex(0)) << "the first rows scrolled away";
    auto* bottom = ShownCell<SettingMemberItem>(*credits, last);
    ASSERT_TRUE(bottom);
    Press(bottom->itemBtn.Get());
    // A reused cell whose handler still held the row it was first wired for would set CurIdx to 1
    // here instead of last.
    EXPECT_EQ(last, credits->CurIdx) << "the tap selects the row the cell shows";
    for (engine::ListCell* cell : credits->loopList->ShownCells()) {
        if (auto* member = dynamic_cast<SettingMemberItem*>(cell)) {
            // The word opened at the top must not travel with its cell: among the shown people,
            // the last row alone may have its word open. Headings fail the cast and are passed
            // over.
            EXPECT_EQ(cell->itemIndex() == last, member->wordRoot->activeSelf()) << "row " << cell->itemIndex();
        }
    }

    Press(credits->emptyBtn.Get());
    // A tap beside the people clears the selection and also closes the open word.
    EXPECT_EQ(-1, credits->CurIdx);
    EXPECT_FALSE(bottom->wordRoot->activeSelf());
}

TEST_F(CreditsTest, PeopleWithoutAWordAreNotTappable) {
    StartAsGuest();
    SettingMakerList* credits = OpenCredits();
    ASSERT_TRUE(credits);
    for (engine::ListCell* cell : credits->loopList->ShownCells()) {
        auto* member = dynamic_cast<SettingMemberItem*>(cell);
        if (!member) continue;
        // itemIndex counts headings too, as staffList does, so it can index the list without an
        // offset.
        const Staff& row = credits->staffList[static_cast<std::size_t>(cell->itemIndex())];
        SCOPED_TRACE("row " + std::to_string(cell->itemIndex()));
        // The cell's own answer, its pop mark, its underline and its button must all agree on
        // whether the row has a word.
        EXPECT_EQ(row.word != -1, member->Clickable());
        EXPECT_EQ(row.word != -1, member->popRoot->activeSelf());
        EXPECT_EQ(row.word != -1, member->member->underline());
        EXPECT_EQ(row.word != -1, member->itemBtn->interactable());
    }
}

}  // namespace
}  // namespace settingstest
