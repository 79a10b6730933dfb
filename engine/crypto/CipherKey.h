#pragma once
// Cipher keys and the key id that lets the server find a session's key from
// a request body alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kKeyIdBytes = 32;

using CipherKey = std::array<std::uint8_t, kKeyBytes>;
using KeyId = std::array<std::uint8_t, kKeyIdBytes>;

// 32 bytes from the system's random source.
CipherKey NewKey();

// A one-way digest of the key: it travels in the clear in front of every
// request, so it must not reveal the key.
KeyId KeyIdOf(const std::uint8_t* key);
inline KeyId KeyIdOf(const CipherKey& key) { return KeyIdOf(key.data()); }

// Two lower-case digits per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);
// Pairs of hexadecimal digits, either letter case; nothing for an odd length
// or any other character.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text);

}  // namespace engine::crypto
