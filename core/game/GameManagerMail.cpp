// Visitor letters (save slot 8), the server's system mails and the bag.
#include <algorithm>
#include <string>

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "core/tables/ConstDataModel.h"
#include "core/tables/models/ItemModel.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"

// Letters, system mails and the bag live in three optional records, created on the first write and
// read as empty until then. Changes to letters go through SaveVisitorMail, which saves the whole
// record, while system mails and the bag change only in memory here. A status or state of 0 means
// unread, and HasNewMail combines both kinds of mail. Letters are kept to one per id, and added
// items are merged by item id.
void GameManager::SaveStoryEnding(int letterId) {
    if (!_VisitorMail) _VisitorMail = VisitorMail{};
    std::vector<VisitorMailDetail>& mails = _VisitorMail->mails;
    const bool known = std::any_of(mails.begin(), mails.end(),
                                   [letterId](const VisitorMailDetail& mail) { return mail.id == letterId; });
    // A letter already present keeps its status and validTime, so repeating the ending does not
    // restart its delay.
    if (!known) {
        VisitorMailDetail mail;
        mail.id = letterId;
        mail.status = 0;
        // With the clock at 1000 and a delay of 600, validTime is 1600. It is measured on the game
        // clock, so a time skip brings it nearer.
        mail.validTime = GetCurrentTime() + ConstDataModel::Instance().GetInt(kLetterDelayId);
        mails.push_back(mail);
        Log::I("Save Story Ending : " + engine::json::WriteRecord(mail));
    }
    SaveVisitorMail();
}

// Status 2 removes the letter and any other value is stored. An unknown id is logged without a
// save.
void GameManager::SetStoryEndingStatus(int letterId, int status) {
    if (!_VisitorMail) _VisitorMail = VisitorMail{};
    std::vector<VisitorMailDetail>& mails = _VisitorMail->mails;
    auto found = std::find_if(mails.begin(), mails.end(),
                              [letterId](const VisitorMailDetail& mail) { return mail.id == letterId; });
    if (found == mails.end()) {
        Log::I("Save Story Ending To Server: " + engine::json::WriteRecord(*_VisitorMail));
        return;
    }
    if (status == 2) {
        mails.erase(found);
    } else {
        found->status = status;
    }
    SaveVisitorMail();
}

// The record must exist, since the log line dereferences it. Both callers create it first.
void GameManager::SaveVisitorMail() {
    Log::I("Save Story Ending To Server: " + engine::json::WriteRecord(*_VisitorMail));
    // A letter lives only in this record: a failed save offers a retry, so
    // the letter is not lost with the next restart.
    SaveGameInfoConfirm([this](std::function<void(bool)> done) {
        // Checked again because a retry can run later, when the record may be gone.
        if (!_VisitorMail) return;
        GameSaveUtil::Save(*_VisitorMail, SaveDataType::VisitorMail, std::move(done));
    });
}

bool GameManager::HasNewMail() const {
    if (HasNewSystemMail()) return true;
    // Held in a local list so that begin and end belong to the same container.
    const std::vector<VisitorMailDetail> visible = GetVisitorMail();
    return std::any_of(visible.begin(), visible.end(), [](const VisitorMailDetail& mail) { return mail.status == 0; });
}

// The new list replaces the old one whole, including any states set through SetSystemMailStatus.
void GameManager::UpdateSystemMailList(std::vector<SystemMailDetail> list) {
    if (!_SystemMail) _SystemMail = SystemMail{};
    _SystemMail->mailList = std::move(list);
}

std::vector<SystemMailDetail> GameManager::GetSystemMail() const {
    return _SystemMail ? _SystemMail->mailList : std::vector<SystemMailDetail>{};
}

std::vector<SystemMailDetail> GameManager::GetUnreadSysMail() const {
    std::vector<SystemMailDetail> unread;
    if (!_SystemMail) return unread;
    for (const SystemMailDetail& mail : _SystemMail->mailList) {
        if (mail.state == 0) unread.push_back(mail);
    }
    return unread;
}

bool GameManager::HasNewSystemMail() const {
    // The flag is enough by itself, even before a list has arrived.
    if (IsNewSysMail) return true;
    if (!_SystemMail) return false;
    return std::any_of(_SystemMail->mailList.begin(), _SystemMail->mailList.end(),
                       [](const SystemMailDetail& mail) { return mail.state == 0; });
}

void GameManager::SetSystemMailStatus(int mailId, int state) {
    if (_SystemMail) {
        for (SystemMailDetail& mail : _SystemMail->mailList) {
            if (mail.id == mailId) {
                mail.state = state;
                break;
            }
        }
    }
    // Sent even when no mail has this id.
    KEventSystem::SendEvent(GameSystemEvents::SysMailStateUpdate);
}

// Returns a sorted copy with the highest item id first, leaving the bag's own order alone. Type -1
// items are always left out, and items with isUseful set appear only on request.
std::vector<Attachment> GameManager::GetAttachmentList(bool includeUsable) const {
    std::vector<Attachment> list;
    if (!_AttachmentDetail) return list;
    for (const Attachment& entry : _AttachmentDetail->itemList) {
        const Item* item = ItemModel::Instance().GetItemById(entry.itemid);
        if (!item) {
            Log::W("Item " + std::to_string(entry.itemid) + " of the bag is not in the item table; it is not shown");
            continue;
        }
        if (item->type == -1) continue;
        if (!includeUsable && item->isUseful) continue;
        list.push_back(entry);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Attachment& a, const Attachment& b) { return a.itemid > b.itemid; });
    return list;
}

void GameManager::AddAttachment(const std::vector<Attachment>& list) {
    if (!_AttachmentDetail) _AttachmentDetail = AttachmentDetail{};
    std::vector<Attachment>& bag = _AttachmentDetail->itemList;
    for (const Attachment& added : list) {
        // The search covers entries added earlier in this loop, so an item listed twice still ends
        // up as one entry. With 2 of item 7 in the bag, adding 3 more gives 5.
        auto found = std::find_if(bag.begin(), bag.end(),
                                  [&added](const Attachment& entry) { return entry.itemid == added.itemid; });
        if (found != bag.end()) {
            found->num += added.num;
        } else {
            bag.push_back(added);
        }
    }
}
