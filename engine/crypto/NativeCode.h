#pragma once
// The data-file cipher: tables and dialogue files ship enciphered and the
// loader turns them back into their JSON text.
//
// The shipped form is text, so that the files stay text resources:
//
//     "WCDATA1:" + base64( nonce[24] | XChaCha20-Poly1305 ciphertext | tag[16] )
//
// The header is authenticated as additional data, so a file written under
// another format version does not open. The key is a build setting that the
// data pipeline and the client share; nothing here holds one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

inline constexpr std::size_t kDataKeyBytes = 32;
inline constexpr std::string_view kPackedDataHeader = "WCDATA1:";
// The pipeline names a packed file after its resource path plus this; the
// loader looks for the same name.
inline constexpr std::string_view kPackedDataExtension = ".txt";

struct DataKey {
    std::array<std::uint8_t, kDataKeyBytes> bytes{};
};

// Exactly 64 hexadecimal digits (either case); anything else gives nothing.
std::optional<DataKey> DataKeyFromHex(std::string_view hex);

// Whether the text carries the packed header (says nothing about its body).
bool IsPackedData(std::string_view text);

// JSON text in, shipped text out. A fresh random nonce every call.
std::string Encryption(std::string_view plain, const DataKey& key);

// Shipped text in, JSON text out. Nothing, with a reason in *error, for a text
// without the header, a body that is not base64, one too short to hold a nonce
// and tag, or one that fails authentication (damaged, or sealed with another
// key). White space around and inside the base64 body is ignored, so a file
// that gained a trailing newline still opens.
std::optional<std::string> Decryption(std::string_view packed, const DataKey& key, std::string* error = nullptr);

}  // namespace engine::crypto
