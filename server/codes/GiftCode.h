#pragma once
// Gift codes are matched without regard to case or surrounding blanks.
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The code as stored: 4 to 32 letters and digits in upper case, or nothing
// for a text that cannot be a code.
std::optional<std::string> NormaliseGiftCode(std::string_view typed);

}  // namespace server
