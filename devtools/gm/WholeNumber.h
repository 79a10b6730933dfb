#pragma once
// The developer panel's number fields: the whole text is one integer (spaces
// around it and a sign allowed) or it is refused; nothing is read from a
// text that merely begins with digits, and a value beyond int is refused.
#include <optional>
#include <string_view>

std::optional<int> ParseWholeNumber(std::string_view text);
