#pragma once
// One line of the chat log: "name : line" (the line alone for the narrator),
// the row as tall as its text plus 15, at least 55.
//
// Template fields: those of ItemDataView, "mName", "mContent" (texts),
// "mIcon", "mItemBg" (images).
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ItemDataView.h"

class ChatMsgItem : public ItemDataView {
public:
    static constexpr float kRowPadding = 15.0f;
    static constexpr float kMinRowHeight = 55.0f;

    engine::Ref<engine::Text> mName;
    engine::Ref<engine::Text> mContent;
    engine::Ref<engine::Image> mIcon;
    engine::Ref<engine::Image> mItemBg;
    int mItemIndex = -1;

    // Data: a ChatLogPanel::ChatMsg.
    void SetItemData(const std::any& data, int index, int curIdx) override;

    void Deserialize(const engine::ComponentFields& fields) override;
};
