/*
 * Opens a signed JSON envelope, checking the MAC over the text before that text is parsed; each
 * failure gives the same empty result, so callers cannot tell a bad MAC from bad JSON.
 */
#include "server/payments/SignedEnvelope.h"

#include "engine/crypto/MessageMac.h"

namespace server {

std::optional<nlohmann::json> OpenSignedEnvelope(std::string_view envelope, std::string_view textKey,
                                                 std::string_view macKey, std::string_view key) {
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // so fails the next test.
    const nlohmann::json outer = nlohmann::json::parse(envelope, nullptr, false);
    if (!outer.is_object()) return std::nullopt;
    const auto text = outer.find(textKey);
    const auto mac = outer.find(macKey);
    if (text == outer.end() || mac == outer.end() || !text->is_string() || !mac->is_string()) return std::nullopt;
    const std::string& signedText = text->get_ref<const std::string&>();
    if (!engine::crypto::VerifyMacHex(key, signedText, mac->get_ref<const std::string&>())) return std::nullopt;
    nlohmann::json inner = nlohmann::json::parse(signedText, nullptr, false);
    if (!inner.is_object()) return std::nullopt;
    return inner;
}

}  // namespace server
