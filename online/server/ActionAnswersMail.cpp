/*
 * Applies the answers for the mate's wood, the mail list, a claimed mail and the new-mail flag.
 * Each handler passes ActionSuccess, reads and checks its members, and only then changes live
 * state and runs done. The mail list is checked as raw JSON and again as a parsed record, and one
 * bad entry rejects the whole list. OnReadMail and OnMailState share IsNewSysMail and the event
 * that announces it.
 */
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/SystemMail.h"
#include "core/tables/DocModel.h"
#include "engine/json/JsonAccess.h"
#include "engine/json/RecordSerializer.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageTips.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionSuccess.h"
#include "online/server/AnswerFields.h"

namespace {

// The toast of the mate's wood: "{0}" is the amount.
constexpr int kMateWoodDoc = 923;

// Range check on a parsed mail: zero wood and a zero validTime pass, negative values do not.
bool IsSoundMail(const SystemMailDetail& mail) {
    return mail.wood >= 0 && mail.validTime >= 0 && AreSoundItems(mail.itemList);
}

}  // namespace

void ActionAnswers::OnTarrowWood(const std::string& text, const Done& done) {
    ActionSuccess success(text, "getTarrowWood");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> woodNum = fields.Require("woodNum");
    // Read together with the wood, so a state outside 0 to 2 also keeps the wood from being added.
    const std::optional<std::int32_t> tarrowState = fields.Require("tarrowState", 0, 2);
    if (!fields.Ok()) return;
    if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->AddWood(*woodNum);
    MessageTips::Show(DocModel::Instance().GetFormat(kMateWoodDoc, *woodNum));
    if (GameManager* game = GameManager::Instance()) game->SetTarrowState(*tarrowState);
    if (done) done();
}

void ActionAnswers::OnReqMail(const std::string& text, const Done& done) {
    ActionSuccess success(text, "reqMail");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const engine::json::JsonValue* list = engine::json::Find(fields.Answer(), "mailList");
    SystemMail mail;
    std::string error;
    // Presence is checked on the raw JSON first; the record is filled only when each mail holds
    // all seven members.
    if (!list || !EveryEntryHolds(*list, {"id", "title", "content", "validTime", "state", "wood", "itemList"}) ||
        !engine::json::FromValue(fields.Answer(), mail, &error)) {
        fields.Fail("mailList");
        return;
    }
    // entry.at relies on the test above, which found an itemList in each entry. This pass checks
    // the members one level deeper.
    for (const engine::json::JsonValue& entry : *list) {
        if (!EveryEntryHolds(entry.at("itemList"), {"itemid", "num"})) {
            fields.Fail("mailList");
            return;
        }
    }
    // The last pass looks at values; the manager's list is untouched until all mails have passed.
    for (const SystemMailDetail& detail : mail.mailList) {
        if (!IsSoundMail(detail)) {
            fields.Fail("mailList");
            return;
        }
    }
    // Logged before the list is moved away, as its size cannot be relied on afterwards.
    Log::I("system mails: {0}", mail.mailList.size());
    if (GameManager* game = GameManager::Instance()) game->UpdateSystemMailList(std::move(mail.mailList));
    if (done) done();
}

bool ActionAnswers::OnReadMail(const std::string& text, const Done& done) {
    ActionSuccess success(text, "readMail");
    if (!success) return false;
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> wood = fields.Require("wood");
    // Any integer is accepted, but only 1 sets the new-mail flag below; 0, 2 or -1 clear it.
    const std::optional<std::int32_t> state = fields.Require("state", AnswerFields::kMinInt);
    const std::optional<std::vector<Attachment>> items = fields.Items();
    if (!fields.Ok()) return false;
    if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->AddWood(*wood);
    GameManager* game = GameManager::Instance();
    if (game) game->IsNewSysMail = *state == 1;
    // These items are added to what the player has, whereas the shop and crafting answers hand
    // UpdateItemList the bag.
    if (game) game->AddAttachment(*items);
    // Sent after flag, wood and items are in place, so a listener reads the new values.
    KEventSystem::SendEvent(GameSystemEvents::SysMailStateUpdate);
    if (done) done();
    return true;
}

void ActionAnswers::OnMailState(const std::string& text, const Done& done) {
    ActionSuccess success(text, "reqMailState");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> state = fields.Require("state", AnswerFields::kMinInt);
    if (!fields.Ok()) return;
    if (GameManager* game = GameManager::Instance()) game->IsNewSysMail = *state == 1;
    // Sent for each accepted answer, even when the flag keeps its value; the flag must be set
    // first.
    KEventSystem::SendEvent(GameSystemEvents::SysMailStateUpdate);
    if (done) done();
}
