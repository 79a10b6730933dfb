/*
 * Holds the one purchase service of the process and gives the failure reasons printable names.
 * Install replaces the shared pointer kept in a function-local static, and Current lends out its
 * raw pointer, so both work on the same slot. Until something is installed, or after a null is
 * installed, Current returns null and callers must check for it.
 */
#include "engine/host/PurchaseService.h"

namespace engine::host {

namespace {

// A local static is built at first use, so Install works even when it is called during the
// start-up of other static objects.
std::shared_ptr<PurchaseService>& Installed() {
    static std::shared_ptr<PurchaseService> service;
    return service;
}

}  // namespace

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

void PurchaseService::Install(std::shared_ptr<PurchaseService> service) { Installed() = std::move(service); }

// The caller gets no ownership: a later Install may destroy the service behind this pointer, so
// fetch it again instead of keeping it.
PurchaseService* PurchaseService::Current() { return Installed().get(); }

}  // namespace engine::host
