#include "devtools/gm/PlayTimeText.h"

namespace {

// At least two digits; a negative value (a start time ahead of the clock)
// keeps its sign in front.
std::string TwoDigits(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string PlayTimeText(std::int64_t elapsed) {
    const std::int64_t hours = elapsed / 3600 - (elapsed / 86400) * 24;
    const std::int64_t minutes = elapsed / 60 - (elapsed / 3600) * 60;
    const std::int64_t seconds = elapsed % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) + " - " +
           std::to_string(elapsed / 86400 + 1) + "day";
}
