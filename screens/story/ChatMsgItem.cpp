/*
 * Fills one row of the chat log and fits its height to the text. SetItemData writes the text
 * first, measures it, and then passes the measured size on to the background and the row, so those
 * steps must keep their order.
 */
#include "screens/story/ChatMsgItem.h"

#include <algorithm>

#include "engine/core/data/ComponentFields.h"
#include "screens/story/ChatLogPanel.h"

namespace {

// Scales channels of 0 to 255 to the engine's 0 to 1, so 255 becomes 1.0.
constexpr engine::Color Opaque(int red, int green, int blue) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            1.0f};
}

// Returns false for an unknown type and leaves colour unset; the caller must not use it then.
bool NameColour(int msgType, engine::Color& colour) {
    switch (msgType) {
        case ChatLogPanel::ChatMsg::kCreature: colour = Opaque(255, 251, 218); return true;
        case ChatLogPanel::ChatMsg::kVisitor: colour = Opaque(172, 223, 231); return true;
        case ChatLogPanel::ChatMsg::kNarrator: colour = Opaque(243, 243, 243); return true;
        default: return false;
    }
}

}  // namespace

void ChatMsgItem::Deserialize(const engine::ComponentFields& fields) {
    ItemDataView::Deserialize(fields);
    fields.ReadRef("mName", mName);
    fields.ReadRef("mContent", mContent);
    fields.ReadRef("mIcon", mIcon);
    fields.ReadRef("mItemBg", mItemBg);
}

void ChatMsgItem::SetItemData(const std::any& data, int index, int curIdx) {
    ItemDataView::SetItemData(data, index, curIdx);
    // The pointer form of any_cast gives null for data of another type instead of throwing, and
    // the row is left as it was.
    const auto* msg = std::any_cast<ChatLogPanel::ChatMsg>(&data);
    if (!msg) return;
    mItemIndex = index;
    engine::Text* content = mContent.Get();
    if (!content) return;
    content->gameObject()->SetActive(true);
    if (engine::Text* name = mName.Get()) {
        // The name is written into the content text below, so its own label stays empty.
        name->SetText("");
        engine::Color colour;
        if (NameColour(msg->mMsgType, colour)) name->SetColor(colour);
    }
    content->SetText(msg->mName.empty() ? msg->mContent : msg->mName + " : " + msg->mContent);

    auto* contentRect = dynamic_cast<engine::RectTransform*>(content->transform());
    if (!contentRect) return;
    // The preferred height depends on the text just set; the rectangle is read back only after the
    // resize.
    contentRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, content->preferredHeight());
    const engine::Rect laidOut = contentRect->rect();
    if (engine::Image* bg = mItemBg.Get()) {
        if (auto* bgRect = dynamic_cast<engine::RectTransform*>(bg->transform())) {
            bgRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, laidOut.width);
            bgRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, laidOut.height);
        }
    }
    if (engine::RectTransform* row = rectTransform()) {
        // A text 30 high gives 45, raised to 55; one 60 high gives 75.
        row->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                       std::max(laidOut.height + kRowPadding, kMinRowHeight));
    }
}
