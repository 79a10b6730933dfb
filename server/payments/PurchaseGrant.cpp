/*
 * Builds everything a purchase brings as one GameChange and commits it. The product's inner id
 * picks the effect on state, wood or items; the claim with price and month is then attached, so
 * goods and claim are handed to Commit together. The month stored here is computed by the same
 * function that reqOrder uses to look up the spending.
 */
#include "server/payments/PurchaseGrant.h"

#include "server/card/MonthlyCardRules.h"
#include "server/ledger/GameAnswers.h"
#include "server/mate/MateRules.h"
#include "server/realname/LocalCalendar.h"

namespace server {

std::int32_t PaymentMonth(const ServerSettings& settings, std::int64_t now) {
    // Dropping the last two digits removes the day: 20240315 becomes 202403.
    return LocalCalendar(settings.playTime.utcOffsetMinutes).Date(now) / 100;
}

std::int32_t PriceCents(const IAP& product) { return product.basicPrice * 100; }

std::variant<Granted, nlohmann::ordered_json> GrantPurchase(const GameRules& rules, std::string_view endpoint,
                                                            std::int32_t uid, std::int64_t now, const IAP& product,
                                                            PurchaseClaim claim) {
    GameChange change;
    change.uid = uid;
    change.now = now;
    change.reason = std::string(endpoint);
    change.ref = claim.source + " " + claim.key;
    change.state = rules.StateAt(uid, now);
    // A reference into the change, not a copy, so what MoveIn and AddCardDays do is part of what
    // gets committed.
    GameState& state = *change.state;
    switch (product.innerId) {
        case kMateProduct:
            // Bought twice, she still moves in only once.
            if (!state.matePresent) MoveIn(state, now);
            break;
        case kMonthlyCardProduct:
            // The card pays its wood at once and also adds its days, counted from the local day of
            // the purchase.
            change.woodDelta = product.num;
            AddCardDays(state, rules.Day(now), rules.Settings().monthlyCardDays);
            break;
        case kItemPackProduct:
            for (const ItemRecord& item : rules.Context().settings.payments.itemPack) {
                change.items.push_back({item.itemid, item.num});
            }
            break;
        default:
            change.woodDelta = product.num;
            break;
    }
    // Filled in here for both kinds of claim, so callers pass only source and key. This must
    // happen before the claim is moved into the change.
    claim.productId = product.pay_addr;
    claim.priceCents = PriceCents(product);
    claim.month = PaymentMonth(rules.Context().settings, now);
    change.purchase = std::move(claim);
    Committed committed = Commit(rules.Store(), endpoint, change);
    if (auto* refusal = std::get_if<nlohmann::ordered_json>(&committed)) return std::move(*refusal);
    Granted granted;
    granted.wood = change.woodDelta;
    granted.tarrowState = TarrowStateOf(rules.Settings(), state, now);
    granted.bag = std::get<ChangeResult>(committed).bag;
    return granted;
}

}  // namespace server
