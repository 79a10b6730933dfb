/*
 * Validates an identity number and returns the birth date it contains. The checks run from form to
 * content: length and characters, region, date, then the check character. The early ones make the
 * later arithmetic valid, since digits are converted without another test.
 */
#include "server/realname/IdentityNumber.h"

#include <array>
#include <chrono>

namespace server {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// First two digits: the province-level region.
bool IsKnownRegion(int code) {
    static constexpr std::array<int, 34> kRegions{11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                                  35, 36, 37, 41, 42, 43, 44, 45, 46, 50, 51, 52,
                                                  53, 54, 61, 62, 63, 64, 65, 71, 81, 82};
    for (int region : kRegions) {
        if (region == code) return true;
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> BirthDateOfIdentityNumber(std::string_view number, std::int32_t today) {
    if (number.size() != 18) return std::nullopt;
    for (std::size_t i = 0; i < 17; ++i) {
        if (!IsDigit(number[i])) return std::nullopt;
    }
    const char last = number[17];
    if (!IsDigit(last) && last != 'X' && last != 'x') return std::nullopt;

    if (!IsKnownRegion((number[0] - '0') * 10 + (number[1] - '0'))) return std::nullopt;

    // Characters 6 to 13, counted from 0, hold the date as YYYYMMDD.
    int birth = 0;
    for (std::size_t i = 6; i < 14; ++i) birth = birth * 10 + (number[i] - '0');
    const std::chrono::year_month_day date{std::chrono::year{birth / 10000},
                                           std::chrono::month{static_cast<unsigned>(birth / 100 % 100)},
                                           std::chrono::day{static_cast<unsigned>(birth % 100)}};
    // ok() rejects dates such as 30 February. As YYYYMMDD numbers sort like dates, a plain
    // comparison finds a future birth.
    if (!date.ok() || birth / 10000 < 1900 || birth > today) return std::nullopt;

    static constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    // The remainder of the weighted sum picks the expected character: a sum of 167 leaves 2, which
    // is 'X'. A small x is accepted as the same.
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (number[i] - '0') * kWeights[i];
    const char expected = kCheck[sum % 11];
    const char given = last == 'x' ? 'X' : last;
    if (given != expected) return std::nullopt;
    return birth;
}

}  // namespace server
