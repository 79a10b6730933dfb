#pragma once
// Request and answer boxes of the game transport.
//
// A request of L bytes travels as exactly L + 72 bytes: the 32-byte key id,
// a 24-byte nonce, then XChaCha20-Poly1305 ciphertext with its 16-byte tag
// (the key id is authenticated as additional data). The key id lets the
// server find the session's key from the body alone.
//
// An answer of M bytes travels as exactly M + 28 bytes: a 12-byte nonce, then
// ChaCha20-Poly1305-IETF ciphertext with its 16-byte tag.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/CipherKey.h"

namespace engine::crypto {

inline constexpr int kRequestOverhead = 72;
inline constexpr int kAnswerOverhead = 28;

// Results other than 0 that the functions below return.
inline constexpr int kErrorArgument = -1;
inline constexpr int kErrorKeyLength = -2;
inline constexpr int kErrorTooShort = -3;
inline constexpr int kErrorForged = -4;

// Client side. out must hold length + 72 bytes. Unlike the native call this
// stands in for, it takes the key's length: the key arrives as the server's
// hexadecimal text, and a key of any other size than 32 bytes is refused here
// instead of being read past its end. decryptMsg below only ever sees a key
// that this call accepted for the same session.
int encryptMsg(std::uint8_t* out, const std::uint8_t* key, int keyLen, const char* text, int length);

// Client side. out must hold length - 28 bytes; 0 on success, non-zero for a
// body that is too short, damaged, forged or sealed with another key.
int decryptMsg(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* data, int length);

// Server side: the key id in front of a request body; false when the body is
// too short to be a request at all.
bool ReadKeyId(const std::uint8_t* data, std::size_t length, KeyId& id);

// Server side. out must hold length - 72 bytes; same results as decryptMsg.
int OpenRequest(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* data, std::size_t length);

// Server side. out must hold length + 28 bytes; 0 on success.
int SealAnswer(std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* text, std::size_t length);

// Whole-text forms of the four calls above.
std::optional<std::string> SealRequestText(const CipherKey& key, std::string_view text);
std::optional<std::string> OpenAnswerText(const CipherKey& key, std::string_view body);
std::optional<std::string> OpenRequestText(const CipherKey& key, std::string_view body);
std::string SealAnswerText(const CipherKey& key, std::string_view text);

}  // namespace engine::crypto
