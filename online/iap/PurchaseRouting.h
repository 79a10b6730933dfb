#pragma once
// Where a purchase goes, by the build's distribution channel: the store on
// AppStore and GooglePlay, the pay-method choice on Quenwick and TapTap, the
// channel's own payment on every other channel. The buy buttons play their
// sound before they route.
#include "core/tables/rows/IAP.h"

namespace PurchaseRouting {

void Buy(const IAP& product);

}  // namespace PurchaseRouting
