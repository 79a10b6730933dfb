#pragma once
// Writes a flat request object the way the game client's JSON writer does:
// compact, members in insertion order, and every character outside 0x20-0x7E
// as an upper-case \uXXXX per UTF-16 code unit, so the text is plain ASCII.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace servertest {

std::string EscapeTransportString(std::string_view utf8);
std::string WriteTransportJson(const nlohmann::ordered_json& flatObject);

}  // namespace servertest
