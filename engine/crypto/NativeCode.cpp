/*
 * Seals text into a printable form and opens it again. Encryption puts a random nonce, the
 * ciphertext and its tag into one buffer, encodes that as base64 and sets the header in front;
 * Decryption walks the same path backwards and stops at the first check that fails. The header
 * takes part in the tag at both ends, so the two calls must pass the same bytes as additional
 * data. No state is kept between calls apart from the decoder's constant table.
 */
#include "engine/crypto/NativeCode.h"

#include <sodium.h>

#include <array>
#include <string>
#include <vector>

#include "engine/crypto/SodiumInit.h"

namespace engine::crypto {

namespace {

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The padded variant of the standard alphabet. DecodeBase64 accepts just this form, so a change
// here needs the same change there.
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

const unsigned char* HeaderBytes() {
    return reinterpret_cast<const unsigned char*>(kPackedDataHeader.data());
}

void SetError(std::string* error, const char* reason) {
    if (error) *error = reason;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The markers lie above 63, the highest digit value, so one comparison with 64 tells digits from
// everything else.
constexpr std::uint8_t kSpace = 0xFE;
constexpr std::uint8_t kPad = 0xFD;
constexpr std::uint8_t kInvalid = 0xFF;

// The body is public ciphertext, so a table-driven decoder is safe here, and
// many times faster on a large table than the library's constant-time one.
// Strict: the standard alphabet, '=' padding only at the very end, white
// space skipped anywhere.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text) {
    // Built on the first call and read-only afterwards; the language makes that first
    // initialisation thread-safe.
    static const std::array<std::uint8_t, 256> values = [] {
        std::array<std::uint8_t, 256> table{};
        table.fill(kInvalid);
        const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
        }
        for (const char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = kSpace;
        table['='] = kPad;
        return table;
    }();

    // An upper bound, cut to the real length at the end: four digits give three bytes and a padded
    // tail at most two more. Five characters reserve 5 / 4 * 3 + 3 = 6 bytes.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    unsigned char* next = out.data();
    std::uint32_t group = 0;
    int filled = 0;
    int padding = 0;
    for (const char c : text) {
        const std::uint8_t value = values[static_cast<unsigned char>(c)];
        if (value < 64) {
            // A digit after '=' would mean data behind the padding, so the whole text is refused.
            if (padding != 0) return std::nullopt;
            group = (group << 6) | value;
            if (++filled == 4) {
                *next++ = static_cast<unsigned char>(group >> 16);
                *next++ = static_cast<unsigned char>(group >> 8);
                *next++ = static_cast<unsigned char>(group);
                group = 0;
                filled = 0;
            }
        } else if (value == kPad) {
            if (++padding > 2) return std::nullopt;
        } else if (value != kSpace) {
            return std::nullopt;
        }
    }
    if (padding != 0) {
        // Two digits need "==" and three need "="; one digit holds too few bits for a byte. "QQ=="
        // leaves group at 0x410, the shift by 12 makes it 0x410000, and the top byte is 0x41, "A".
        if (filled < 2 || filled + padding != 4) return std::nullopt;
        group <<= 6 * padding;
        *next++ = static_cast<unsigned char>(group >> 16);
        if (filled == 3) *next++ = static_cast<unsigned char>(group >> 8);
    } else if (filled != 0) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

}  // namespace

std::optional<DataKey> DataKeyFromHex(std::string_view hex) {
    if (hex.size() != kDataKeyBytes * 2) return std::nullopt;
    DataKey key;
    std::size_t written = 0;
    const char* end = nullptr;
    // Because an end pointer is passed, sodium_hex2bin can stop at a non-hex character and still
    // return success. The written count and the end position are what reject such a text.
    if (sodium_hex2bin(key.bytes.data(), key.bytes.size(), hex.data(), hex.size(), nullptr, &written, &end) != 0 ||
        written != kDataKeyBytes || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    return key;
}

bool IsPackedData(std::string_view text) {
    // substr shortens the range for a text smaller than the header, so the comparison is false and
    // nothing throws.
    return text.substr(0, kPackedDataHeader.size()) == kPackedDataHeader;
}

std::string Encryption(std::string_view plain, const DataKey& key) {
    EnsureSodium();
    // Sized for all three parts at once, so the nonce pointer into it stays valid while the cipher
    // writes behind it.
    std::vector<unsigned char> sealed(kNonceBytes + plain.size() + kTagBytes);
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceBytes, &cipherLength,
                                               reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                               HeaderBytes(), kPackedDataHeader.size(), nullptr, nonce,
                                               key.bytes.data());

    std::string out(kPackedDataHeader);
    // This length includes the terminating zero. For a plain text of 2 bytes, sealed has 24 + 2 +
    // 16 = 42 bytes, encodedSize is 57, and the result ends up with 8 + 56 = 64 characters.
    const std::size_t encodedSize = sodium_base64_encoded_len(sealed.size(), kBase64Variant);
    const std::size_t headerSize = out.size();
    out.resize(headerSize + encodedSize);
    sodium_bin2base64(out.data() + headerSize, encodedSize, sealed.data(), sealed.size(), kBase64Variant);
    out.resize(headerSize + encodedSize - 1);  // the encoder's terminating zero
    return out;
}

std::optional<std::string> Decryption(std::string_view packed, const DataKey& key, std::string* error) {
    EnsureSodium();
    // Leading blank lines from an editor are not damage.
    while (!packed.empty() && IsSpace(packed.front())) packed.remove_prefix(1);
    if (!IsPackedData(packed)) {
        SetError(error, "not a packed data file: the header is missing");
        return std::nullopt;
    }
    const std::string_view body = packed.substr(kPackedDataHeader.size());

    const auto decoded = DecodeBase64(body);
    if (!decoded) {
        SetError(error, "damaged packed data file: the body is not base64");
        return std::nullopt;
    }
    const std::vector<unsigned char>& sealed = *decoded;
    const std::size_t sealedLength = sealed.size();
    // Must come before the subtraction below, which is unsigned and would wrap to a huge size.
    // Exactly 40 bytes pass and stand for an empty plain text.
    if (sealedLength < kNonceBytes + kTagBytes) {
        SetError(error, "damaged packed data file: too short");
        return std::nullopt;
    }

    std::string plain(sealedLength - kNonceBytes - kTagBytes, '\0');
    unsigned long long plainLength = 0;
    // The tag covers ciphertext, nonce and header together, so a failure cannot tell damage from a
    // wrong key. The buffer is dropped then, and no partial text reaches the caller.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLength,
                                                   nullptr, sealed.data() + kNonceBytes, sealedLength - kNonceBytes,
                                                   HeaderBytes(), kPackedDataHeader.size(), sealed.data(),
                                                   key.bytes.data()) != 0) {
        SetError(error, "packed data file is damaged or was packed with another key");
        return std::nullopt;
    }
    plain.resize(plainLength);
    return plain;
}

}  // namespace engine::crypto
