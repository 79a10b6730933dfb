#pragma once
// A row of the item picker: an owned item (icon, count, name, description)
// or the "nothing" row, with a selection mark.
//
// Template fields: those of ItemDataView, "icon" (image), "num", "itemName",
// "itemDesc" (texts), "selected" (object).
#include <any>

#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class AttachmentItem : public ItemDataView {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> num;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::GameObject> selected;

    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
