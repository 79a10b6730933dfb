/*
 * Shows either a letter or a system mail, chosen in OnShow by visitorMailId. A letter is looked up
 * in the tables and only displayed. A system mail is copied into _CurrentMail, which
 * RefreshSystemMail draws and the buttons act on; its place in mData->systemMailList decides which
 * button shows. Next and confirm go through ReadCurrent, which asks the server first and moves on
 * or hides the panel only after success. A successful read is recorded in the game's status, the
 * list entry and _CurrentMail, so the copies agree.
 */
#include "screens/mail/MailDetailPanel.h"

#include <string>
#include <type_traits>
#include <utility>

#include "core/game/GameManager.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/ItemModel.h"
#include "core/tables/models/StoryMailModel.h"
#include "core/tables/models/StoryModel.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/util/DateTime.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageTips.h"
#include "framework/util/UGUIHelper.h"
#include "online/server/ServerManager.h"
#include "screens/album/CollectItemPanel.h"
#include "screens/album/StudyPanel.h"
#include "screens/mail/MailItems.h"
#include "screens/mail/MailPanel.h"

namespace {

// Parts are either game objects or components on one. A component is shown or hidden through its
// game object, and an unset reference is skipped, so templates may leave parts out.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* target = part.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            target->SetActive(shown);
        } else {
            target->gameObject()->SetActive(shown);
        }
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

// Wood is kept apart from the item list, so a mail with an empty list and wood above 0 still has
// attachments.
bool HasAttachments(const SystemMailDetail& mail) { return !mail.itemList.empty() || mail.wood > 0; }

}  // namespace

void MailDetailPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRefList("mailAttList", mailAttList);
    fields.ReadRef("visitorTitleLine", visitorTitleLine);
    fields.ReadRef("systemTitleLine", systemTitleLine);
    fields.ReadRef("mailTitle", mailTitle);
    fields.ReadRef("contentSR", contentSR);
    fields.ReadRef("mailContent", mailContent);
    fields.ReadRef("closeBtn", closeBtn);
    fields.ReadRef("checkWoodenBtn", checkWoodenBtn);
    fields.ReadRef("visitorMailTop", visitorMailTop);
    fields.ReadRef("mailIcon", mailIcon);
    fields.ReadRef("mailIconName", mailIconName);
    fields.ReadRef("systemAttachment", systemAttachment);
    fields.ReadRef("gotMark", gotMark);
    fields.ReadRef("validTime", validTime);
    fields.ReadRef("nextMailBtn", nextMailBtn);
    fields.ReadRef("confirmMailBtn", confirmMailBtn);
}

void MailDetailPanel::VisitReferences(engine::ReferenceVisitor& visitor) {
    UIPanel::VisitReferences(visitor);
    visitor(mailAttList);
}

void MailDetailPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("MailDetailPanel does not take messages: " + std::to_string(eventId));
}

void MailDetailPanel::InitUI(const UIDataPtr& data) {
    mData = DataAs<MailDetailPanelData>(data);
    // An empty record stands in when no data of the right type came, so later code can use mData
    // without a null check.
    if (!mData) mData = std::make_shared<MailDetailPanelData>();
}

void MailDetailPanel::RegisterUIEvent() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(closeBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnCloseBtn));
    UGUIHelper::AddOnClickEvent(checkWoodenBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnCheckWoodenBtn));
    UGUIHelper::AddOnClickEvent(nextMailBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnNextMailBtn));
    UGUIHelper::AddOnClickEvent(confirmMailBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnConfirmMailBtn));
}

// Listeners are removed before the references are cleared; afterwards the buttons could no longer
// be reached through them.
void MailDetailPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    UGUIHelper::RemoveListener(closeBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnCloseBtn));
    UGUIHelper::RemoveListener(checkWoodenBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnCheckWoodenBtn));
    UGUIHelper::RemoveListener(nextMailBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnNextMailBtn));
    UGUIHelper::RemoveListener(confirmMailBtn.Get(), Listener::Bind(this, &MailDetailPanel::OnConfirmMailBtn));
    mailAttList.clear();
    visitorTitleLine = nullptr;
    systemTitleLine = nullptr;
    mailTitle = nullptr;
    contentSR = nullptr;
    mailContent = nullptr;
    closeBtn = nullptr;
    checkWoodenBtn = nullptr;
    visitorMailTop = nullptr;
    mailIcon = nullptr;
    mailIconName = nullptr;
    systemAttachment = nullptr;
    gotMark = nullptr;
    validTime = nullptr;
    nextMailBtn = nullptr;
    confirmMailBtn = nullptr;
}

void MailDetailPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    // A panel shown again may bring new data, which replaces the record from InitUI. Without any,
    // the earlier record is shown again.
    if (auto record = DataAs<MailDetailPanelData>(data)) mData = std::move(record);
    if (!mData) mData = std::make_shared<MailDetailPanelData>();
    // A fresh showing starts with no read under way; a flag left set would make ReadCurrent ignore
    // the buttons.
    reading_ = false;
    const bool letter = mData->visitorMailId != -1;
    SetShown(visitorMailTop, letter);
    SetShown(visitorTitleLine, letter);
    SetShown(systemAttachment, !letter);
    SetShown(systemTitleLine, !letter);
    SetShown(checkWoodenBtn, letter && mData->showJumpBtn);
    if (letter) {
        ShowLetter();
    } else {
        ShowSystemMail();
    }
}

// Sets the system mail parts to hidden too, since the same panel may have shown a system mail
// before.
void MailDetailPanel::ShowLetter() {
    SetShown(nextMailBtn, false);
    SetShown(confirmMailBtn, false);
    SetShown(validTime, false);
    SetShown(closeBtn, true);
    SetShown(gotMark, false);
    SetContentSize(kFullContent);
    const StoryMail* row = StoryMailModel::Instance().GetStoryMailById(mData->visitorMailId);
    // Texts are blanked so that an earlier letter does not remain, and the jump button that OnShow
    // may have shown is hidden again. The close button, shown above, still lets the player leave.
    if (!row) {
        Log::W("Letter " + std::to_string(mData->visitorMailId) + " has no letter row; nothing to show");
        SetText(mailTitle, "");
        SetText(mailContent, "");
        SetText(mailIconName, "");
        SetShown(checkWoodenBtn, false);
        return;
    }
    const DocModel& docs = DocModel::Instance();
    SetText(mailTitle, docs.GetDocFastById(row->title));
    SetText(mailContent, docs.GetDocFastById(row->content));
    SetText(mailIconName, docs.GetDocFastById(row->name));
    if (engine::Image* icon = mailIcon.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconById(row->icon) : nullptr);
    }
}

void MailDetailPanel::ShowSystemMail() {
    // With no mail to read, close is the only button left.
    if (!mData->systemMail) {
        Log::W("The mail detail was opened without a mail");
        SetShown(nextMailBtn, false);
        SetShown(confirmMailBtn, false);
        SetShown(closeBtn, true);
        return;
    }
    // A copy, so paging and state changes work on _CurrentMail without altering the mail the panel
    // was opened with.
    _CurrentMail = *mData->systemMail;
    const int p = PositionOf(_CurrentMail.id);
    const int total = static_cast<int>(mData->systemMailList.size());
    const bool read = _CurrentMail.state != 0;
    if (p >= 0) {
        // An unread mail shows next when others follow it and confirm when it is last. In a list
        // of three, position 1 gives 2 < 3, so next shows; position 2 gives 3 == 3, so confirm
        // shows. A read mail shows neither.
        SetShown(nextMailBtn, !read && p + 1 < total);
        SetShown(confirmMailBtn, !read && p + 1 == total);
    } else {
        // Not in its own list: it can only be read alone.
        SetShown(nextMailBtn, false);
        SetShown(confirmMailBtn, !read);
    }
    // An unread mail is left through next or confirm, which read it on the server; close shows
    // only once there is nothing to read.
    SetShown(closeBtn, read);
    SetShown(validTime, true);
    RefreshSystemMail();
}

// Gives the index of the first entry with this id, or -1 when the list lacks it. Callers test for
// -1 before using the result as an index.
int MailDetailPanel::PositionOf(int mailId) const {
    for (std::size_t i = 0; i < mData->systemMailList.size(); ++i) {
        if (mData->systemMailList[i].id == mailId) return static_cast<int>(i);
    }
    return -1;
}

void MailDetailPanel::SetContentSize(engine::Vector2 size) {
    if (engine::RectTransform* view = contentSR.Get()) view->SetSizeDelta(size);
}

// The seconds are turned into local calendar time, written with a pattern from the text table, and
// put into the "valid until" text, so both wording and date order follow the table.
std::string MailDetailPanel::ValidTimeText(std::int64_t validTimeSeconds) {
    const DocModel& docs = DocModel::Instance();
    const std::string date =
        engine::DateTime::Format(engine::DateTime::ToLocalCalendar(validTimeSeconds), docs.GetDocFastById(kDatePatternDoc));
    return docs.GetFormat(kValidUntilDoc, date);
}

// Draws _CurrentMail only; the buttons are set by ShowSystemMail and UpdateNextMail. Called for
// each mail paged to, so every branch sets the layout parts the other one changes.
void MailDetailPanel::RefreshSystemMail() {
    const SystemMailDetail& mail = _CurrentMail;
    SetText(mailTitle, mail.title);
    SetText(mailContent, mail.content);
    SetText(validTime, ValidTimeText(mail.validTime));
    // Null when the date text is unset or its transform is not a RectTransform; the date then
    // keeps its position while the rest is drawn.
    auto* dateRect = validTime.Get() ? dynamic_cast<engine::RectTransform*>(validTime->transform()) : nullptr;
    const bool claimed = mail.state == 1;
    SetShown(gotMark, claimed);
    // Without attachments the text area takes the full height of 670 and the date sits at the
    // bottom, at -473. With them the area shrinks to 400 and the date moves up to -197 to leave
    // room for the slots.
    if (!HasAttachments(mail)) {
        if (dateRect) dateRect->SetAnchoredPosition({dateRect->anchoredPosition().x, kDateYAlone});
        SetContentSize(kFullContent);
        SetShown(systemAttachment, false);
        return;
    }
    SetContentSize(kContentAboveAttachments);
    if (dateRect) dateRect->SetAnchoredPosition({dateRect->anchoredPosition().x, kDateYAboveAttachments});
    SetShown(systemAttachment, true);

    // Items the item table does not know are left out; the slots fill in order.
    std::vector<std::pair<const Item*, int>> items;
    for (const Attachment& entry : mail.itemList) {
        const Item* row = ItemModel::Instance().GetItemById(entry.itemid);
        if (!row) {
            Log::W("Mail " + std::to_string(mail.id) + " holds item " + std::to_string(entry.itemid) +
                   ", which the item table lacks; it is not shown");
            continue;
        }
        items.emplace_back(row, entry.num);
    }
    const DocModel& docs = DocModel::Instance();
    const int shownItems = static_cast<int>(items.size());
    // Known items take the first slots, wood the one right after them, and the remaining slots are
    // hidden. With two items and 50 wood, slots 0 and 1 hold the items and slot 2 the wood; with
    // one item and no wood, slots 1 and 2 are hidden.
    for (int k = 0; k < kSlotCount; ++k) {
        MailAttItem* slot = k < static_cast<int>(mailAttList.size()) ? mailAttList[static_cast<std::size_t>(k)].Get()
                                                                     : nullptr;
        // The template may hold fewer slots than kSlotCount, or an unset one.
        if (!slot) continue;
        if (k < shownItems) {
            const auto& [row, num] = items[static_cast<std::size_t>(k)];
            slot->Fill(row->icon, docs.GetDocFastById(row->name), num, claimed);
        } else if (k == shownItems && mail.wood > 0) {
            slot->Fill(kWoodIcon, docs.GetDocFastById(kWoodNameDoc), mail.wood, claimed);
        } else {
            slot->SetShown(false);
        }
    }
}

// Allows one read at a time: further clicks are dropped until the answer resets reading_, so a
// double click sends a single request. Without a server nothing happens and then is not run.
void MailDetailPanel::ReadCurrent(std::function<void()> then) {
    ServerManager* server = ServerManager::Instance();
    if (!server || reading_) return;
    reading_ = true;
    // The callbacks keep their own copy of the mail, because by the time the answer comes the
    // panel may show another one or be gone.
    const SystemMailDetail mail = _CurrentMail;
    const engine::Ref<MailDetailPanel> self(this);
    server->ReadMail(
        mail.id,
        [self, mail, then = std::move(then)] {
            MailDetailPanel* panel = self.Get();
            if (panel) panel->reading_ = false;
            // The toast and the game's mail status come before the panel check: the mail has been
            // read on the server, whether or not the panel still exists.
            if (HasAttachments(mail)) MessageTips::Show(kAttachmentsToastDoc);
            if (GameManager* game = GameManager::Instance()) game->SetSystemMailStatus(mail.id, 1);
            if (!panel || !panel->mData) return;
            // The list holds copies of its own, so the entry is marked as well; otherwise it would
            // count as unread when used again.
            for (SystemMailDetail& entry : panel->mData->systemMailList) {
                if (entry.id == mail.id) entry.state = 1;
            }
            // Skipped when the panel has moved to another mail meanwhile, which must not be marked
            // as read by this answer.
            if (panel->_CurrentMail.id == mail.id) panel->_CurrentMail.state = 1;
            // Runs last, after the states are written, since it may replace _CurrentMail with the
            // next mail or hide the panel.
            if (then) then();
        },
        [self, mailId = mail.id] {
            // Nothing was claimed: the mail stays unread, and the screen can still be left.
            Log::W("Mail " + std::to_string(mailId) + " could not be read");
            MailDetailPanel* panel = self.Get();
            if (!panel) return;
            panel->reading_ = false;
            SetShown(panel->closeBtn, true);
        });
}

void MailDetailPanel::OnConfirmMailBtn() {
    // An already read mail needs no server call. An unread one hides the panel only after success;
    // on failure it stays open with the close button shown.
    if (_CurrentMail.state != 0) {
        UIMgr::HidePanel(this);
        return;
    }
    ReadCurrent([self = engine::Ref<MailDetailPanel>(this)] {
        if (MailDetailPanel* panel = self.Get()) UIMgr::HidePanel(panel);
    });
}

void MailDetailPanel::OnNextMailBtn() {
    if (_CurrentMail.state != 0) {
        UpdateNextMail();
        return;
    }
    // Paging waits for the server's answer, so a failed read leaves the same mail on screen.
    ReadCurrent([self = engine::Ref<MailDetailPanel>(this)] {
        if (MailDetailPanel* panel = self.Get()) panel->UpdateNextMail();
    });
}

// Sets the buttons for the mail at p + 1, not the one being left. In a list of four, leaving
// position 1 gives 2 < 3, so next stays; leaving position 2 gives 3 < 3, which is false, and 4 ==
// 4, so confirm takes its place.
void MailDetailPanel::UpdateNextMail() {
    if (!mData) return;
    const int p = PositionOf(_CurrentMail.id);
    if (p < 0) return;
    const int total = static_cast<int>(mData->systemMailList.size());
    SetShown(nextMailBtn, p + 1 < total - 1);
    SetShown(confirmMailBtn, total == p + 2);
    // Nothing follows the last mail, so the panel hides; this also guards the index below.
    if (p + 1 >= total) {
        UIMgr::HidePanel(this);
        return;
    }
    _CurrentMail = mData->systemMailList[static_cast<std::size_t>(p + 1)];
    RefreshSystemMail();
}

void MailDetailPanel::OnCloseBtn() { UIMgr::ClosePanel(this); }

void MailDetailPanel::OnCheckWoodenBtn() {
    // Taken before the panel closes, so the story lookup below does not depend on the panel's data
    // afterwards.
    const int letterId = mData ? mData->visitorMailId : -1;
    UIMgr::ClosePanel(this);
    UIMgr::ClosePanel<MailPanel>();
    UIMgr::OpenPanel<StudyPanel>(UILevel::Level2, nullptr, {}, {}, true);
    // The album is already open at this point, so a letter without a story still leads there; only
    // the story's own panel is left out.
    const Story* story = StoryModel::Instance().GetStoryIdByEnding(letterId);
    if (!story) {
        Log::W("No story sends letter " + std::to_string(letterId));
        return;
    }
    auto data = std::make_shared<CollectItemPanelData>();
    data->_Story = *story;
    UIMgr::OpenPanel<CollectItemPanel>(UILevel::Level3, data);
}
