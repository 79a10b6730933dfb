/*
 * Turns the lines of a story into rows of a recycling list. OnShow copies the lines into mMsgList
 * with an empty entry at either end and then sets the item count; for an index the list calls
 * ProvideRow, which reads mMsgList, so the entries must be in place before the count changes.
 */
#include "screens/story/ChatLogPanel.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "screens/story/ChatMsgItem.h"

void ChatLogPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("chatList", chatList);
    fields.ReadRef("backBtn", backBtn);
}

void ChatLogPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    if (engine::RecyclingListView* list = chatList.Get()) {
        // The callback holds a Ref and checks it, so a row asked for once the panel is gone yields
        // null.
        list->Initialize(0, [self = engine::Ref<ChatLogPanel>(this)](engine::RecyclingListView& view, int index) {
            ChatLogPanel* panel = self.Get();
            return panel ? panel->ProvideRow(view, index) : nullptr;
        });
    }
    UGUIHelper::AddOnClickEvent(backBtn.Get(), engine::Button::ClickListener::Bind(this, &ChatLogPanel::OnBackClick));
}

void ChatLogPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // Data that does not convert leaves the rows of the previous show in place.
    if (const auto record = DataAs<ChatLogPanelData>(data)) {
        mMsgList.clear();
        // Two lines make four entries: spacer, line, line, spacer. An empty log still has its two
        // spacers.
        mMsgList.emplace_back(std::nullopt);
        for (const ChatMsg& msg : record->msgList) mMsgList.emplace_back(msg);
        mMsgList.emplace_back(std::nullopt);
    }
    if (engine::RecyclingListView* list = chatList.Get()) {
        list->SetItemCount(static_cast<int>(mMsgList.size()));
        list->ScrollToEnd();
    }
}

engine::ListCell* ChatLogPanel::ProvideRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(mMsgList.size())) return nullptr;
    const std::optional<ChatMsg>& entry = mMsgList[static_cast<std::size_t>(index)];
    if (!entry) return list.NewCell(kSpacerCell);
    engine::ListCell* cell = list.NewCell(kMessageCell);
    // A cell of another class is still returned, only unfilled.
    if (auto* item = dynamic_cast<ChatMsgItem*>(cell)) item->SetItemData(std::any(*entry), index, -1);
    return cell;
}

void ChatLogPanel::OnBackClick() { UIMgr::HidePanel<ChatLogPanel>(); }

void ChatLogPanel::ClearUIComponents() {
    if (engine::Button* button = backBtn.Get()) {
        UGUIHelper::RemoveListener(button, engine::Button::ClickListener::Bind(this, &ChatLogPanel::OnBackClick));
    }
}

void ChatLogPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("ChatLogPanel does not take messages: " + std::to_string(eventId));
}
