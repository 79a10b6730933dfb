#pragma once
// A keyed MAC (HMAC-SHA-256) over a text, written as 64 lower-case hex
// digits: what a store signs its receipts with and a payment provider its
// notices, checked by the game server with the same key.
#include <string>
#include <string_view>

namespace engine::crypto {

// Empty when the key is empty.
std::string MacHex(std::string_view key, std::string_view text);
// Constant-time; false for an empty key or a malformed MAC.
bool VerifyMacHex(std::string_view key, std::string_view text, std::string_view macHex);

}  // namespace engine::crypto
