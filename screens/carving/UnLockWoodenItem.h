#pragma once
// A cell of the carving screen's list: a blank or a scent with its price, or
// a bag item (or the "no item" row) with the owned count. Its icon is its
// click data, so the panel knows where a picked icon flies from; its
// description button asks the panel to show the row's description.
//
// Template fields: those of ItemDataView, "itemName", "itemRequire",
// "itemOwn" (texts), "kuang" (object), "woodenImage" (image), "Req", "Own"
// (objects), "descBtn" (button).
#include <any>
#include <optional>
#include <string>

#include "core/records/Attachment.h"
#include "core/tables/rows/Item.h"
#include "core/tables/rows/WoodCarving.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class UnLockWoodenItem : public ItemDataView {
public:
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemRequire;
    engine::Ref<engine::Text> itemOwn;
    engine::Ref<engine::GameObject> kuang;
    engine::Ref<engine::Image> woodenImage;
    engine::Ref<engine::GameObject> Req;
    engine::Ref<engine::GameObject> Own;
    engine::Ref<engine::Button> descBtn;
    std::optional<WoodCarving> woodCarving;
    std::optional<Item> attachment;
    std::string itemDesc;

    void InitItem() override;
    // The data is a WoodCarving or an Attachment row (item id -1: the "no
    // item" row); anything else, or an item the table lacks, shows an empty cell.
    void SetItemData(const std::any& data, int index, int curIdx) override;
    void OnDescBtnClick();

    void Deserialize(const engine::ComponentFields& fields) override;

private:
    void ShowCarving(const WoodCarving& row, int index, int curIdx);
    void ShowAttachment(const Attachment& row, int index, int curIdx);
    void ShowFrame(bool shown);
    void ShowGroups(bool price);
};
