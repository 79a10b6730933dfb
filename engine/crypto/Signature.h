#pragma once
// The signature of the key request: a keyed MAC over the nonce and the
// timestamp, written as hexadecimal text so that it needs no JSON escaping.
#include <cstddef>
#include <string_view>

#include "engine/crypto/CryptoSettings.h"

namespace engine::crypto {

// The client hands a buffer of this size; the signature text and its
// terminating zero fit in it.
inline constexpr int kSignCapacity = 32;
inline constexpr std::size_t kSignLength = 30;

// Installs the signing secret; false (and nothing changed) for an empty one.
bool Configure(const CryptoSettings& settings);
// Drops the secret again (tests; a program that reconfigures).
void ResetConfiguration();
bool IsConfigured();

// Writes the zero-terminated signature into out and returns its length, or a
// negative value (out then holds an empty text when capacity allows) when no
// secret is configured, an argument is missing or capacity is below 31.
int getSign(char* out, const char* nonce, const char* timestamp, int capacity);

// Constant-time check of a signature the other side made.
bool VerifySign(std::string_view nonce, std::string_view timestamp, std::string_view sign);

}  // namespace engine::crypto
