#pragma once
// The credits inside the settings panel: a scrolling list of the staff rows
// under their group headings. Tapping a person who has a word selects the
// row and pops the word up; the empty button clears the selection, the back
// button hides the list.
//
// Cells are reused as the list scrolls, so a tap reads the row the cell shows
// at that moment, never the row it showed when it was wired.
//
// Template fields (references): "loopList" (the recycling list view with the
// cell templates "TitleItem" and "MemberItem"), "emptyBtn", "backBtn".
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/rows/Staff.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIElement.h"

class SettingMakerList : public UIElement {
public:
    static constexpr std::string_view kTitleCell = "TitleItem";
    static constexpr std::string_view kMemberCell = "MemberItem";
    static constexpr int kNoSelection = -1;

    std::vector<Staff> staffList;
    int CurIdx = kNoSelection;
    engine::Ref<engine::Button> emptyBtn;
    engine::Ref<engine::RecyclingListView> loopList;
    engine::Ref<engine::Button> backBtn;

    std::string ComponentName() const override { return "SettingMakerList"; }

    void InitList();
    void FillList();
    void Select(int index);
    void OnEmptyBtnClick();
    void OnBackBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    engine::ListCell* ProvideRow(engine::RecyclingListView& list, int index);
};
