/*
 * Turns typed text into the stored form of a code, so that " ab12 " is found as "AB12".
 */
#include "server/codes/GiftCode.h"

namespace server {

std::optional<std::string> NormaliseGiftCode(std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    // Measured after trimming, so outer blanks do not count; a blank inside the code fails the
    // character test below.
    if (typed.size() < 4 || typed.size() > 32) return std::nullopt;
    std::string code;
    for (const char c : typed) {
        if (c >= 'a' && c <= 'z') {
            code += static_cast<char>(c - 'a' + 'A');
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            code += c;
        } else {
            return std::nullopt;
        }
    }
    return code;
}

}  // namespace server
