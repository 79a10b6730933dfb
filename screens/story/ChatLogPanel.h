#pragma once
// The chat log over the story: every line shown so far, in a scrolling list
// with a spacer row before the first line and after the last, scrolled to
// the end at every show. Its back button hides it (the story waits while it
// is shown, see StoryPanel).
//
// Template fields: "chatList" (the recycling list view, whose cell templates
// are "BlurMaskItem" and "ChatMsgItem"), "backBtn".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scroll/RecyclingListView.h"
#include "framework/panel/UIPanel.h"

class ChatLogPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "ChatLogPanel";
    static constexpr std::string_view kSpacerCell = "BlurMaskItem";
    static constexpr std::string_view kMessageCell = "ChatMsgItem";

    // One line of the log.
    struct ChatMsg {
        static constexpr int kCreature = 0;
        static constexpr int kVisitor = 1;
        static constexpr int kNarrator = 2;

        std::string mName;  // as the name label showed it; empty for the narrator
        int mMsgType = 0;
        std::string mContent;
    };

    engine::Ref<engine::RecyclingListView> chatList;
    engine::Ref<engine::Button> backBtn;

    // The shown rows: an empty entry is a spacer.
    const std::vector<std::optional<ChatMsg>>& Rows() const { return mMsgList; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void InitUI(const UIDataPtr& data) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void ProcessMsg(int eventId, const engine::Payload& param) override;

private:
    engine::ListCell* ProvideRow(engine::RecyclingListView& list, int index);
    void OnBackClick();

    std::vector<std::optional<ChatMsg>> mMsgList;
};

class ChatLogPanelData : public UIPanelData {
public:
    std::vector<ChatLogPanel::ChatMsg> msgList;
};
