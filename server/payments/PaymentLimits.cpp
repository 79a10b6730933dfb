/*
 * Decides whether a player may pay a given price now. The play-time evaluation settles it alone
 * for verify states other than 0; state 0 goes on to the age checks, then the single-payment
 * limit, then the monthly one, and the first that fails names the refusal.
 */
#include "server/payments/PaymentLimits.h"

#include "server/realname/PlayTimeRules.h"

namespace server {

PaymentRefusal CheckPaymentLimits(const ServerSettings& settings, const PlayerRecord& player, std::int64_t now,
                                  std::int32_t priceCents, std::int64_t spentThisMonth) {
    const PlayTimeState state = EvaluatePlayTime(settings.playTime, player.realName, player.playTime, now);
    if (state.idVerifyState == 1) return kPaymentAllowed;
    if (state.idVerifyState != 0) return kPaymentNotVerified;
    // A verified player whose age is not known (0) is taken for the youngest.
    const int age = state.age;
    const PaymentSettings& payments = settings.payments;
    if (age < payments.minimumAge) return kPaymentUnderMinimumAge;
    const PaymentBand* band = nullptr;
    // The last band reached wins, so the list must rise by age: with bands from 8 and 16, age 17
    // matches both and keeps the second.
    for (const PaymentBand& candidate : payments.bands) {
        if (age >= candidate.fromAge) band = &candidate;
    }
    if (!band) return kPaymentUnderMinimumAge;
    if (priceCents > band->singleCents) return kPaymentAboveSingleLimit;
    if (spentThisMonth + priceCents > band->monthlyCents) return kPaymentAboveMonthlyLimit;
    return kPaymentAllowed;
}

}  // namespace server
