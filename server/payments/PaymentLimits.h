#pragma once
// The payment limits by age: who may pay, and how much at once and in a
// month. Refusals carry the codes the client turns into its messages.
#include <cstdint>

#include "server/core/ServerSettings.h"
#include "server/storage/StorageRecords.h"

namespace server {

enum PaymentRefusal : int {
    kPaymentAllowed = 0,
    kPaymentUnderMinimumAge = 16,
    kPaymentAboveSingleLimit = 17,
    kPaymentAboveMonthlyLimit = 18,
    kPaymentNotVerified = 19,
};

// spentThisMonth: what the player's granted purchases of this month cost.
PaymentRefusal CheckPaymentLimits(const ServerSettings& settings, const PlayerRecord& player, std::int64_t now,
                                  std::int32_t priceCents, std::int64_t spentThisMonth);

}  // namespace server
