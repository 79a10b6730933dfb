#pragma once
// The host payment results: each message of a payment method either queries
// the game server for the payment ("reqPayResult") or ends the payment with
// the method's toast. Either way the waiting overlay goes and the reload time
// is back at its constant once the payment is settled.
#include <string>

namespace PayResults {

// Every result message of AndroidController's payments.
void Handle(const std::string& message, const std::string& argument);

}  // namespace PayResults
