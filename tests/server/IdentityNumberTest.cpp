/*
 * Checks that an 18-character identity number gives its birth date as a number like 19491231, and
 * that a malformed or impossible one gives no value. A helper computes the last character, so a
 * test can write 17 digits and have a number whose check is right. "Today" is passed in, which
 * keeps the results the same on whatever day the tests run.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/realname/IdentityNumber.h"

namespace {

// Appends the check character that makes the first 17 digits a valid number.
std::string WithCheckDigit(const std::string& first17) {
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    // The weighted sum modulo 11 picks the character. For 11010519491231002 the sum is 167, and
    // 167 % 11 = 2 gives X.
    return first17 + "10X98765432"[sum % 11];
}

constexpr std::int32_t kToday = 20240306;

TEST(IdentityNumberTest, ValidNumbersYieldTheirBirthDate) {
    EXPECT_EQ(19491231, server::BirthDateOfIdentityNumber("11010519491231002X", kToday));
    EXPECT_EQ(19491231, server::BirthDateOfIdentityNumber("11010519491231002x", kToday));
    EXPECT_EQ(20080229, server::BirthDateOfIdentityNumber(WithCheckDigit("44030420080229123"), kToday));
    // Born today is the latest date accepted; the day after is among the refused numbers below.
    EXPECT_EQ(20240306, server::BirthDateOfIdentityNumber(WithCheckDigit("31010120240306001"), kToday));
}

TEST(IdentityNumberTest, ImpossibleNumbersAreRefused) {
    std::string wrongCheck = WithCheckDigit("44030420080229123");
    // Swaps in a character that is certain to differ: 0 becomes 1, and anything else becomes 0.
    wrongCheck.back() = wrongCheck.back() == '0' ? '1' : '0';
    // The cases with a wrong region or date carry a right check character, so nothing but the
    // fault they name can get them refused.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"too short", "11010519491231002"},
        {"too long", "11010519491231002X1"},
        {"fifteen digits", "110105491231002"},
        {"letter inside", "1101051949123A002X"},
        {"X not last", "X10105194912310021"},
        {"wrong check digit", wrongCheck},
        {"unknown region", WithCheckDigit("99010519491231002")},
        {"month 13", WithCheckDigit("11010519491331002")},
        {"30 February", WithCheckDigit("11010520000230002")},
        {"29 February of a common year", WithCheckDigit("11010520230229002")},
        {"born tomorrow", WithCheckDigit("11010520240307002")},
        {"before 1900", WithCheckDigit("11010518991231002")},
        {"spaces", " 11010519491231002"},
    };
    for (const auto& [what, number] : cases) {
        EXPECT_FALSE(server::BirthDateOfIdentityNumber(number, kToday).has_value()) << what;
    }
}

}  // namespace
