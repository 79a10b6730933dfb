#pragma once
// One mail: a visitor's letter (title, text, sender, and a jump to its story
// in the album) or a system mail (title, text, validity date and up to three
// attachment slots). System mails page through a list; an unread one is
// read on the server (claiming its attachments) by "next" or the confirm
// button, and the close button shows for read ones. Should a read fail, the
// close button shows as well, so the screen can always be left.
//
// Template fields: "mailAttList" (three MailAttItem), "visitorTitleLine",
// "systemTitleLine", "mailTitle", "contentSR", "mailContent", "closeBtn",
// "checkWoodenBtn", "visitorMailTop", "mailIcon", "mailIconName",
// "systemAttachment", "gotMark", "validTime", "nextMailBtn", "confirmMailBtn".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/SystemMail.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/panel/UIPanel.h"

class MailAttItem;

class MailDetailPanelData : public UIPanelData {
public:
    // The letter's row id; -1 for a system mail.
    int visitorMailId = -1;
    std::optional<SystemMailDetail> systemMail;
    std::vector<SystemMailDetail> systemMailList;
    bool showJumpBtn = false;
};

class MailDetailPanel : public UIPanel {
public:
    static constexpr std::string_view NAME = "MailDetailPanel";
    static constexpr int kSlotCount = 3;
    static constexpr int kAttachmentsToastDoc = 853;
    static constexpr int kValidUntilDoc = 915;
    static constexpr int kDatePatternDoc = 917;
    static constexpr int kWoodIcon = 202;
    static constexpr int kWoodNameDoc = 7;
    static constexpr engine::Vector2 kFullContent{524.0f, 670.0f};
    static constexpr engine::Vector2 kContentAboveAttachments{524.0f, 400.0f};
    static constexpr float kDateYAlone = -473.0f;
    static constexpr float kDateYAboveAttachments = -197.0f;

    std::vector<engine::Ref<MailAttItem>> mailAttList;
    SystemMailDetail _CurrentMail;
    std::shared_ptr<MailDetailPanelData> mData;

    engine::Ref<engine::GameObject> visitorTitleLine;
    engine::Ref<engine::GameObject> systemTitleLine;
    engine::Ref<engine::Text> mailTitle;
    engine::Ref<engine::RectTransform> contentSR;
    engine::Ref<engine::Text> mailContent;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> checkWoodenBtn;
    engine::Ref<engine::GameObject> visitorMailTop;
    engine::Ref<engine::Image> mailIcon;
    engine::Ref<engine::Text> mailIconName;
    engine::Ref<engine::GameObject> systemAttachment;
    engine::Ref<engine::GameObject> gotMark;
    engine::Ref<engine::Text> validTime;
    engine::Ref<engine::Button> nextMailBtn;
    engine::Ref<engine::Button> confirmMailBtn;

    // The validity date as the current language writes it.
    static std::string ValidTimeText(std::int64_t validTime);

    void RefreshSystemMail();
    void UpdateNextMail();
    void OnConfirmMailBtn();
    void OnNextMailBtn();
    void OnCloseBtn();
    void OnCheckWoodenBtn();

    void Deserialize(const engine::ComponentFields& fields) override;
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void ProcessMsg(int eventId, const engine::Payload& param) override;
    void OnShow(const UIDataPtr& data) override;
    void ClearUIComponents() override;
    void InitUI(const UIDataPtr& data) override;
    void RegisterUIEvent() override;

private:
    void ShowLetter();
    void ShowSystemMail();
    int PositionOf(int mailId) const;
    // Reads the current mail on the server; then runs after the success handling.
    void ReadCurrent(std::function<void()> then);
    void SetContentSize(engine::Vector2 size);

    bool reading_ = false;
};
