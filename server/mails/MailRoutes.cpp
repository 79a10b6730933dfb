/*
 * Serves a player's system mails: listing them, claiming one, and telling whether one is still
 * unclaimed. The handlers load the mails from the store anew, for the player and the time of the
 * request. A claim gathers wood, items and the mail's id in one GameChange, so that they go to the
 * store together through Commit, whose refusal is returned unchanged.
 */
#include "server/mails/MailRoutes.h"

#include "server/core/Refusal.h"
#include "server/ledger/GameAnswers.h"
#include "server/ledger/GameCodes.h"

namespace server {

namespace {

using nlohmann::ordered_json;

// Languages as the client numbers them; any other reads English.
constexpr int kSimplifiedChinese = 1;
constexpr int kTraditionalChinese = 2;

// Falls back in the order English, simplified, traditional when the wanted text is empty: language
// 2 without a traditional text reads English, or simplified if English is empty as well. The
// result refers into the given text and is valid only as long as that lives.
const std::string& TextIn(const LocalisedText& text, int language) {
    const std::string* wanted = &text.english;
    if (language == kSimplifiedChinese) wanted = &text.simplified;
    if (language == kTraditionalChinese) wanted = &text.traditional;
    if (!wanted->empty()) return *wanted;
    for (const std::string* other : {&text.english, &text.simplified, &text.traditional}) {
        if (!other->empty()) return *other;
    }
    return text.english;
}

ordered_json ReqMail(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t language = request.fields.Int("language");
    request.fields.Text("imei");
    ordered_json list = ordered_json::array();
    for (const SystemMailRecord& mail : rules.Store().LoadSystemMails(uid, request.now)) {
        ordered_json entry;
        entry["id"] = mail.id;
        entry["title"] = TextIn(mail.title, language);
        entry["content"] = TextIn(mail.content, language);
        entry["validTime"] = mail.validUntil;
        // Here 1 means claimed, while the "state" that readMail and reqMailState answer is 1 when
        // an unclaimed mail waits.
        entry["state"] = mail.claimed ? 1 : 0;
        entry["wood"] = mail.wood;
        entry["itemList"] = ItemListJson(mail.items);
        list.push_back(std::move(entry));
    }
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["mailList"] = std::move(list);
    return answer;
}

ordered_json ReadMail(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    const std::int32_t mailId = request.fields.Int("mailId");
    request.fields.Text("imei");
    std::optional<SystemMailRecord> mail;
    for (SystemMailRecord& m : rules.Store().LoadSystemMails(uid, request.now)) {
        // A claimed mail is skipped like an unknown id, so both end in the same refusal.
        if (m.id == mailId && !m.claimed) mail = std::move(m);
    }
    if (!mail) return RefuseAction("readMail", kMailNotClaimable, "no such mail to claim");

    GameChange change;
    change.uid = uid;
    change.now = request.now;
    change.reason = "readMail";
    change.ref = "mail " + std::to_string(mail->id);
    change.woodDelta = mail->wood;
    for (const ItemRecord& item : mail->items) change.items.push_back({item.itemid, item.num});
    // The check above used a list loaded before the commit, so two requests for one mail can both
    // get this far. Naming the mail in the change lets the store still refuse with
    // MailNotClaimable.
    change.claimMail = mail->id;
    Committed committed = Commit(rules.Store(), "readMail", change);
    if (auto* refusal = std::get_if<ordered_json>(&committed)) return *refusal;

    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["wood"] = mail->wood;
    // Has to come after the commit: asked earlier, the mail being claimed would itself count as
    // waiting and the state would be 1.
    answer["state"] = NewMailState(rules.Store(), uid, request.now);
    answer["itemList"] = ItemListJson(mail->items);
    return answer;
}

ordered_json ReqMailState(const GameRules& rules, const EnvelopeRequest& request) {
    const std::int32_t uid = request.fields.Int("uid");
    request.fields.Text("imei");
    ordered_json answer;
    answer["result"] = RET_SUCC;
    answer["state"] = NewMailState(rules.Store(), uid, request.now);
    return answer;
}

}  // namespace

// The first unclaimed mail settles the answer; an empty list, or one with claimed mails only,
// gives 0.
int NewMailState(Storage& storage, std::int32_t uid, std::int64_t now) {
    for (const SystemMailRecord& mail : storage.LoadSystemMails(uid, now)) {
        if (!mail.claimed) return 1;
    }
    return 0;
}

// The handlers each hold a copy of the shared pointer, so the rules live at least as long as the
// routes.
EnvelopeRoutes MailRoutes(const std::shared_ptr<GameRules>& rules) {
    return {
        {"reqMail", true, [rules](const EnvelopeRequest& r) { return ReqMail(*rules, r); }},
        {"readMail", true, [rules](const EnvelopeRequest& r) { return ReadMail(*rules, r); }},
        {"reqMailState", true, [rules](const EnvelopeRequest& r) { return ReqMailState(*rules, r); }},
    };
}

}  // namespace server
