/*
 * Summarises a login result for the log by naming its keys while replacing values with sizes or
 * types.
 */
#include "online/bridge/LoginResultText.h"

#include <nlohmann/json.hpp>

std::string DescribeLoginResult(const std::string& result) {
    // With exceptions off, malformed text yields a discarded value, which the object check
    // rejects.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(result, nullptr, false);
    if (!parsed.is_object()) return "<not JSON, " + std::to_string(result.size()) + " bytes>";
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : parsed.items()) {
        if (!first) text += ", ";
        first = false;
        text += key + ": ";
        // For example, {"logintype":0,"code":"abc"} becomes {logintype: 0, code: <3 bytes>}.
        if (key == "logintype" && value.is_number_integer()) {
            text += value.dump();
        } else if (value.is_string()) {
            text += "<" + std::to_string(value.get_ref<const std::string&>().size()) + " bytes>";
        } else {
            text += "<" + std::string(value.type_name()) + ">";
        }
    }
    return text + "}";
}
