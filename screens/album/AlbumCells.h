#pragma once
// The album's cells: a story cell (CollectItem), the season title row
// (WoodTitleItem) and the notice rows (WoodUpdateItem). Story rows are
// MultiDataItem rows holding one (main tab) or four (visitors' tab)
// CollectItem cells and a child image "seasonbg".
#include <any>

#include "core/tables/rows/Story.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

// One story. Data: a `const Story*` (null for an empty cell). Every part is
// set on every call, so a recycled cell never keeps another story's marks.
//
// Template fields: those of ItemDataView, "ItemIcon", "ItemName",
// "ItemNameBg", "ItemNew", "ItemEnding1", "ItemEnding2", "endingbg1",
// "endingbg2", "ItemEmpty".
class CollectItem : public ItemDataView {
public:
    static constexpr const char* kRareEndingSprite = "collection_ending_leisure1";
    static constexpr const char* kEndingSprite = "collection_ending_leisure2";

    engine::Ref<engine::Image> ItemIcon;
    engine::Ref<engine::Text> ItemName;
    engine::Ref<engine::Image> ItemNameBg;
    engine::Ref<engine::Image> ItemNew;
    engine::Ref<engine::Image> ItemEnding1;
    engine::Ref<engine::Image> ItemEnding2;
    engine::Ref<engine::Image> endingbg1;
    engine::Ref<engine::Image> endingbg2;
    engine::Ref<engine::GameObject> ItemEmpty;
    // The story shown; id 0 for an empty cell.
    Story collect;

    void SetItemData(const std::any& data, int index, int curIdx) override;
    bool HasStory() const { return collect.id > 0; }

    void Deserialize(const engine::ComponentFields& fields) override;

private:
    void ShowEmpty();
    void HideLetters();
};

// A season's title row. Data: the marker id (int).
// Template fields: those of ItemDataView, "itemName"; "seasonbg" is the child image of that name.
class WoodTitleItem : public ItemDataView {
public:
    static constexpr int kSeason1TitleDoc = 1301;
    static constexpr int kSeason2TitleDoc = 1302;

    engine::Ref<engine::Image> seasonbg;
    engine::Ref<engine::Text> itemName;

    void SetItemData(const std::any& data, int index, int curIdx) override;
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
};

// A notice row. Data: the marker id (int).
// Template fields: those of ItemDataView, "itemName".
class WoodUpdateItem : public ItemDataView {
public:
    static constexpr int kSeason2NoticeDoc = 1304;
    static constexpr int kClosingNoticeDoc = 1305;

    engine::Ref<engine::Text> itemName;

    void SetItemData(const std::any& data, int index, int curIdx) override;
    void Deserialize(const engine::ComponentFields& fields) override;
};

// The "seasonbg" child image of a row; null when the row has none.
engine::Image* SeasonBackgroundOf(engine::GameObject* row);
