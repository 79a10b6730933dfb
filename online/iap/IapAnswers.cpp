/*
 * Turns the texts of the purchase answers into effects on the game. OnVerifyReceipt and OnQueryPay
 * read a grant with ReadGrant, find its product in the IAP table, let ApplyPurchaseEffect add what
 * was granted and then run the completion with the row's innerId, so the completion sees the game
 * already updated. OnOrder grants nothing: it passes on the transaction id and the order to pay.
 * An empty text counts as a transport failure and changes nothing in the player's holdings.
 */
#include "online/iap/IapAnswers.h"

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/tables/DocModel.h"
#include "core/tables/TextFormat.h"
#include "core/tables/models/IAPModel.h"
#include "engine/json/JsonAccess.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageTips.h"
#include "online/server/ActionOverlay.h"
#include "online/server/AnswerFields.h"
#include "online/server/ServerAnswer.h"

namespace IapAnswers {

namespace {

constexpr int kPayAlipay = 0;
constexpr int kPayWechat = 1;
constexpr int kPayMyCard = 2;

void Fail() {
    MessageBox::Show(DocModel::Instance().GetDocFastById(kPurchaseFailedDoc));
    ActionOverlay::Hide();
}

std::string Formatted(int docId, const std::string& value) {
    const std::string values[] = {value};
    return FormatText(DocModel::Instance().GetDocFastById(docId), values);
}

// What one answer gives: num is passed on as the amount of wood and bag as the items, and either
// may be absent from the answer.
struct Grant {
    std::string productId;
    int num = 0;
    std::vector<Attachment> bag;
};

// The grant an answer names; nothing (logged) when it fails its check or is refused.
std::optional<Grant> ReadGrant(const std::string& text, std::string_view endpoint, std::string_view productKey,
                               int* refusal = nullptr) {
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, endpoint);
    if (!answer) return std::nullopt;
    AnswerFields fields(*answer, endpoint);
    const std::optional<std::int32_t> result = fields.Require("result", AnswerFields::kMinInt);
    if (!fields.Ok()) return std::nullopt;
    // A non-zero result is a refusal, and its code goes out through the pointer. When the answer
    // fails its check the pointer's target keeps its old value, which lets the caller tell the two
    // cases apart.
    if (*result != 0) {
        if (refusal) *refusal = *result;
        return std::nullopt;
    }
    Grant grant;
    grant.num = fields.Optional("num").value_or(0);
    if (ServerAnswer::Has(*answer, "itemList")) {
        if (std::optional<std::vector<Attachment>> items = fields.Items()) grant.bag = std::move(*items);
    }
    const std::optional<std::string> product = engine::json::GetString(*answer, productKey);
    // Noting the missing key in fields lets the one check below reject the answer, along with
    // failures found while num or the items were read, before product is dereferenced.
    if (!product) fields.Fail(productKey);
    if (!fields.Ok()) return std::nullopt;
    grant.productId = *product;
    return grant;
}

}  // namespace

// The documents do not follow the order of the codes: 16 to 18 give 883 to 885, but 19 gives 882,
// so a fixed offset would not do.
int LimitDoc(int errcode) {
    switch (errcode) {
        case 16: return 883;
        case 17: return 884;
        case 18: return 885;
        case 19: return 882;
        default: return 0;
    }
}

void ApplyPurchaseEffect(const IAP& product, int grantedWood, std::vector<Attachment> bag) {
    const std::string name = DocModel::Instance().GetDocFastById(product.pay_name);
    GameManager* game = GameManager::Instance();
    ResourcesSystem* resources = ResourcesSystem::Instance();
    // Items are handed over only for the item pack and the monthly card. The mate product adds
    // nothing here and leaves its effect to the listeners of BuyWife.
    switch (product.innerId) {
        case kItemPackProduct:
            if (game) game->UpdateItemList(std::move(bag));
            MessageTips::Show(Formatted(kBoughtDoc, name));
            break;
        case kMonthlyCardProduct:
            if (game) game->UpdateItemList(std::move(bag));
            // Wood is optional for the card: a grant of 0 adds just the items and still shows the
            // bought message.
            if (resources && grantedWood > 0) resources->AddWood(grantedWood);
            MessageTips::Show(Formatted(kBoughtDoc, name));
            break;
        case kMateProduct:
            MessageTips::Show(Formatted(kBoughtDoc, name));
            KEventSystem::SendEvent(GameSystemEvents::BuyWife);
            break;
        default:
            // Wood is all that an ordinary product can bring. A num of 300 shows doc 555 filled in
            // with 300 and adds 300 wood; a num of 0 shows the failure box instead.
            if (grantedWood > 0) {
                MessageTips::Show(Formatted(kWoodGotDoc, std::to_string(grantedWood)));
                if (resources) resources->AddWood(grantedWood);
            } else {
                Fail();
            }
            break;
    }
}

void OnVerifyReceipt(const std::string& text, const std::function<void(int innerId)>& done,
                     const std::function<void()>& settled) {
    // A transport failure reaches the network-error hook, which hides the overlay.
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    // 0 can mean "no refusal", because ReadGrant stores a code only when the result is not 0.
    int refusal = 0;
    const std::optional<Grant> grant = ReadGrant(text, "verifyReceipt", "productId", &refusal);
    if (!grant) {
        Fail();
        // Granted before (its first answer was lost): the store may forget it.
        if (refusal == kAlreadyGranted && settled) settled();
        return;
    }
    const IAP* product = IAPModel::Instance().GetIAPByAddr(grant->productId);
    // The server named a product that the table does not have: neither callback runs, so the store
    // purchase is not confirmed.
    if (!product) return Fail();
    const int innerId = product->innerId;
    ApplyPurchaseEffect(*product, grant->num, grant->bag);
    if (done) done(innerId);
}

void OnQueryPay(const std::string& text, const std::function<void(int innerId)>& done) {
    // The overlay is hidden directly here, whereas OnVerifyReceipt leaves that to the
    // network-error hook.
    if (ServerAnswer::IsEmpty(text)) {
        ActionOverlay::Hide();
        return;
    }
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<Grant> grant = ReadGrant(text, "reqPayResult", "product_id");
    // No refusal code is asked for, so an order granted before ends in the failure box like other
    // refusals.
    if (!grant) return Fail();
    const IAP* product = IAPModel::Instance().GetIAPByAddr(grant->productId);
    // Nothing is shown: the overlay closes by its time-out.
    if (!product) return;
    const int innerId = product->innerId;
    ApplyPurchaseEffect(*product, grant->num, grant->bag);
    if (done) done(innerId);
}

void OnOrder(int payMethod, const std::string& text,
             const std::function<void(const std::string& tranId, const std::string& order)>& done) {
    if (ServerAnswer::IsEmpty(text)) return;
    // The answer carries the order, which pays: only its size is logged.
    Log::I("reqOrder answer, " + std::to_string(text.size()) + " bytes");
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "reqOrder");
    // A text that does not parse leaves both data and status unset and is logged under "status".
    // The data pointer leads into answer, which must therefore live until the order is built.
    const engine::json::JsonValue* data = answer ? engine::json::Find(*answer, "data") : nullptr;
    const std::optional<std::int32_t> status = answer ? engine::json::GetInt32(*answer, "status") : std::nullopt;
    if (!status || !data || !data->is_object()) {
        ServerAnswer::LogMalformed("reqOrder", !status ? "status" : "data");
        ActionOverlay::Hide();
        return;
    }
    const int errcode = engine::json::GetInt32(*answer, "errcode").value_or(0);
    if (*status != 1) {
        ActionOverlay::Hide();
        return;
    }
    // errcode counts only under status 1: with 17 the player sees doc 884 and no payment starts,
    // while a code outside 16 to 19 gives 0 and lets the order through.
    if (const int doc = LimitDoc(errcode)) {
        MessageBox::Show(DocModel::Instance().GetDocFastById(doc));
        ActionOverlay::Hide();
        return;
    }
    const std::string tranId = engine::json::GetString(*data, "tran_id").value_or("");
    std::string order;
    // The form of the order depends on the pay method: Alipay and MyCard take the order_info text,
    // WeChat the whole answer, and other methods, 4 for example, the data object written out as
    // JSON.
    if (payMethod == kPayAlipay || payMethod == kPayMyCard) {
        order = engine::json::GetString(*data, "order_info").value_or("");
    } else if (payMethod == kPayWechat) {
        order = text;
    } else {
        order = data->dump();
    }
    if (done) done(tranId, order);
}

}  // namespace IapAnswers
