/*
 * Turns the text of a sign-in answer into a struct, and separately into a log line that leaves the
 * values out. Both functions parse the text afresh and work on their own, so Describe can still
 * report a text that Read refused.
 */
#include "online/boot/SignInAnswer.h"

#include "engine/json/JsonAccess.h"

std::optional<SignInAnswer> SignInAnswer::Read(const std::string& text) {
    const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const std::optional<std::int32_t> code = engine::json::GetInt32(*parsed, "errcode");
    if (!code) return std::nullopt;
    SignInAnswer answer;
    answer.errcode = *code;
    // Absent numbers and texts fall back to a default here, so only a missing "errcode" refuses
    // the whole answer.
    answer.logintype = engine::json::GetInt32(*parsed, "logintype").value_or(-1);
    answer.openid = engine::json::GetString(*parsed, "openid").value_or("");
    answer.uid = engine::json::GetInt32(*parsed, "uid").value_or(0);
    // Kept optional, so a caller can tell an absent notice from an empty one; a value that is no
    // string counts as absent.
    if (const engine::json::JsonValue* notice = engine::json::Find(*parsed, "private_notice");
        notice && notice->is_string()) {
        answer.private_notice = notice->get<std::string>();
    }
    answer.nick_name = engine::json::GetString(*parsed, "nick_name").value_or("");
    answer.id_verify_state = engine::json::GetInt32(*parsed, "id_verify_state").value_or(0);
    answer.game_time_state = engine::json::GetInt32(*parsed, "game_time_state").value_or(0);
    answer.had_data = engine::json::GetInt32(*parsed, "had_data").value_or(1);
    answer.age = engine::json::GetInt32(*parsed, "age").value_or(0);
    answer.unlock_time = engine::json::GetString(*parsed, "unlock_time").value_or("");
    return answer;
}

std::string SignInAnswer::Describe(const std::string& text) {
    const std::optional<engine::json::JsonValue> parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return "<not JSON, " + std::to_string(text.size()) + " bytes>";
    std::string description = "{errcode: ";
    const std::optional<std::int32_t> code = engine::json::GetInt32(*parsed, "errcode");
    description += code ? std::to_string(*code) : std::string("none");
    if (const std::optional<std::int32_t> uid = engine::json::GetInt32(*parsed, "uid")) {
        description += ", uid: " + std::to_string(*uid);
    }
    description += ", keys:";
    for (const auto& [key, value] : parsed->items()) {
        (void)value;
        // Both were written above with their values. {"errcode":0,"uid":12,"openid":"x"} gives
        // "{errcode: 0, uid: 12, keys: openid}".
        if (key != "errcode" && key != "uid") description += " " + key;
    }
    return description + "}";
}
