#pragma once
// Purchases: "verifyReceipt" grants what a store receipt signed with the
// store's key paid for; "reqOrder" checks the payment limits and makes an
// order with the price from the server's tables; "reqPayResult" grants an
// order once its provider's signed notice has arrived ("payNotice", a plain
// request of the provider, not of the game). Each purchase is granted once.
#include <memory>
#include <string_view>

#include "server/core/EnvelopeRoute.h"
#include "server/rules/GameRules.h"
#include "server/transport/HttpOutcome.h"

namespace server {

EnvelopeRoutes PaymentRoutes(const std::shared_ptr<GameRules>& rules);

// The provider's notice that an order was paid.
HttpOutcome AcceptPaymentNotice(ServerContext& context, std::string_view body);

}  // namespace server
