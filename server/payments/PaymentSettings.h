#pragma once
// The purchases' part of the settings file (the "payments" object): the keys
// that check the store's receipts and the payment provider's notices, and
// the payment limits by age. The keys have no default: a server without the
// store's key verifies no receipt, one without the provider's key takes no
// notice, so nothing is granted that nobody paid for.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/storage/StorageRecords.h"

namespace server {

// Limits of one age band, in cents of the price's currency.
struct PaymentBand {
    // Ages from this one up to the next band's.
    int fromAge = 0;
    std::int32_t singleCents = 0;
    std::int32_t monthlyCents = 0;
};

struct PaymentSettings {
    std::string storeKey;
    std::string providerKey;
    // Players below this age may not pay at all.
    int minimumAge = 8;
    // Ordered by age; players at the adult age of the play-time rules and
    // above have no limit.
    std::vector<PaymentBand> bands{{8, 5000, 20000}, {16, 10000, 40000}};
    // The goods of the item pack (product 1006).
    std::vector<ItemRecord> itemPack{{50001, 1}, {40001, 2}, {10007, 1}};
};

// Reads the "payments" object into `payments`; the error names the setting,
// empty when all is well.
std::string ParsePaymentSettings(const nlohmann::json& object, PaymentSettings& payments);

}  // namespace server
