/*
 * Handles the monthly-card and gift-code answers, whose completions also want to hear of refusals.
 * That is why both use ServerAnswer directly and not ActionSuccess, which stops on a result other
 * than 0. Each parses the text, reads the members it needs, applies wood or items on success and
 * then calls done with the code's outcome.
 */
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "engine/json/JsonAccess.h"
#include "engine/json/RecordSerializer.h"
#include "framework/log/Log.h"
#include "framework/message/MessageTips.h"
#include "online/server/ActionAnswers.h"
#include "online/server/AnswerFields.h"
#include "online/server/ServerAnswer.h"

namespace {

constexpr int kNoCard = 1300;
constexpr int kCollectedToday = 1301;
constexpr int kCardExpired = 1302;
constexpr int kCodeGranted = 1;

// 0 and unlisted codes show nothing.
void ToastCardCode(int result) {
    switch (result) {
        case kNoCard: MessageTips::Show(403001); break;
        case kCollectedToday: MessageTips::Show(403002); break;
        case kCardExpired: MessageTips::Show(403003); break;
        default: break;
    }
}

// Used for the plain card query, which reports its code to the log where the reward request shows
// a toast.
void LogCardCode(int result) {
    switch (result) {
        case kNoCard: Log::I("没有月卡 "); break;
        case kCollectedToday: Log::I("今天奖励领取过 "); break;
        case kCardExpired: Log::I("过期 最后一天领取后 "); break;
        default: break;
    }
}

}  // namespace

void ActionAnswers::OnMonthly(bool reward, const std::string& text, const MonthlyDone& done) {
    const std::string_view endpoint = reward ? "getMonthlyCardReward" : "getMonthlyCard";
    if (ServerAnswer::IsEmpty(text)) return;
    // Must be a named local declared before the returns below: it writes the text when the scope
    // ends, so answers that fail to parse are logged too.
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, endpoint);
    if (!answer || !ServerAnswer::Has(*answer, "result")) return;

    AnswerFields fields(*answer, endpoint);
    // kMinInt as lower bound admits negative codes, so an unusual result still reaches done.
    const std::optional<std::int32_t> result = fields.Require("result", AnswerFields::kMinInt);
    // An empty result compares unequal to 0, so this is safe to evaluate before Ok(). An answer
    // with 1301 that also carries num adds no wood.
    const std::optional<std::int32_t> num = reward && result == 0 ? fields.Optional("num") : std::nullopt;
    // These two are required for every result, refusals included; without them done does not run.
    const std::optional<std::int32_t> leftDays = fields.Require("left_days");
    const std::optional<std::int32_t> lastGot = fields.Require("last_got_dt");
    if (!fields.Ok()) return;

    if (reward) {
        if (num) {
            if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->AddWood(*num);
        }
        ToastCardCode(*result);
    } else {
        LogCardCode(*result);
    }
    // The receiver tells the values apart by position: days left first, last collection second.
    if (done) done({*leftDays, *lastGot});
}

void ActionAnswers::OnCDKey(const std::string& text, const CDKeyDone& done) {
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "dhm");
    if (!answer || !ServerAnswer::Has(*answer, "status")) return;

    AnswerFields fields(*answer, "dhm");
    const std::optional<std::int32_t> status = fields.Require("status", AnswerFields::kMinInt);
    if (!fields.Ok()) return;
    // Another status changes nothing and is passed on without a reward.
    if (*status != kCodeGranted) {
        if (done) done(*status, std::nullopt);
        return;
    }

    // A granted code must bring the whole record: the wood and bag after it.
    const engine::json::JsonValue* data = engine::json::Find(*answer, "data");
    CDKeyRspData record;
    std::string error;
    // The order matters: data must be known to be an object before its members are looked up, and
    // the record must be filled before its wood and items are checked.
    if (!data || !data->is_object() || !ServerAnswer::Has(*data, "wood") || !ServerAnswer::Has(*data, "item") ||
        !engine::json::FromValue(*answer, record, &error) || record.data.wood < 0 ||
        !AreSoundItems(record.data.item)) {
        fields.Fail("data");
        return;
    }
    // Copied, not moved, because the whole record still goes to done below.
    if (GameManager* game = GameManager::Instance()) game->UpdateItemList(record.data.item);
    if (ResourcesSystem* resources = ResourcesSystem::Instance()) {
        // The answer carries the total after the grant, while AddWood takes a change. With 120
        // held and 150 in the answer, 30 is added.
        resources->AddWood(record.data.wood - resources->Wooden);
    }
    if (done) done(kCodeGranted, std::move(record));
}
