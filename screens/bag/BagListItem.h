#pragma once
// A cell of the bag: an owned item's icon, name and count. Its icon object
// is its click data, so the bag can put its choice marker there. An entry
// whose item the table lacks shows nothing and hides the cell.
//
// Template fields: those of ItemDataView, "Icon" (image), "Name", "Desc",
// "OwnNum" (texts).
#include <any>
#include <optional>

#include "core/records/Attachment.h"
#include "core/tables/rows/Item.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class BagListItem : public ItemDataView {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Desc;  // not filled
    engine::Ref<engine::Text> OwnNum;
    std::optional<Attachment> _Attachment;
    std::optional<Item> _Item;

    // The shown item's id, or -1 when none is shown.
    int ItemId() const { return _Item ? _Item->id : -1; }

    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
