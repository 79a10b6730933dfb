#pragma once
// The signed texts the store and the payment provider hand over: a JSON
// object holding the signed text itself (a JSON object in a text, so that
// the MAC covers exactly the bytes that were signed) and its MAC.
//
//   receipt: {"Store": "...", "Payload": "<text>", "Signature": "<mac>"}
//   notice:  {"notice": "<text>", "signature": "<mac>"}
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace server {

// The signed object when the envelope parses, its MAC was made with the key
// and the signed text is a JSON object; nothing otherwise.
std::optional<nlohmann::json> OpenSignedEnvelope(std::string_view envelope, std::string_view textKey,
                                                 std::string_view macKey, std::string_view key);

}  // namespace server
