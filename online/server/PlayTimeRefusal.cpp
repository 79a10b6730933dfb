/*
 * Recognises a play-time refusal with a cheap text search, then confirms it on the parsed object
 * and extracts the two states.
 */
#include "online/server/PlayTimeRefusal.h"

#include "engine/json/JsonAccess.h"
#include "engine/json/JsonValue.h"

std::optional<PlayTimeRefusal::States> PlayTimeRefusal::Read(const std::string& text) {
    // Most answers are not refusals: skip the parse for them.
    if (text.find(std::to_string(kCode)) == std::string::npos) return std::nullopt;
    const std::optional<engine::json::JsonValue> answer = engine::json::Parse(text);
    if (!answer || !answer->is_object()) return std::nullopt;
    // The digits may sit inside another value, such as 16000, so one of the two members must equal
    // the code exactly. An absent member compares unequal.
    if (engine::json::GetInt32(*answer, "errcode") != kCode && engine::json::GetInt32(*answer, "result") != kCode) {
        return std::nullopt;
    }
    States states;
    // A state that cannot be read becomes 0 and does not cancel the refusal.
    states.id_verify_state = engine::json::GetInt32(*answer, "id_verify_state").value_or(0);
    states.game_time_state = engine::json::GetInt32(*answer, "game_time_state").value_or(0);
    return states;
}
