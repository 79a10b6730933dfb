/*
 * Checks the exact text RequestText builds for a request. One parameterised test runs a table of
 * values through the escaping, and the plain tests cover member order, numbers, keys and a record
 * nested as text. Whole strings are compared, so a stray space or a moved member fails too.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/server/RequestText.h"

namespace {

// The name becomes part of the test's name, so it must be unique in the table and use only
// characters GoogleTest accepts there.
struct EscapeCase {
    const char* name;
    std::string value;
    std::string written;
};

class RequestTextEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RequestTextEscaping, WritesTheValueAsPlainAscii) {
    const EscapeCase& c = GetParam();
    const std::string text = RequestText().Add("data", c.value).Text();
    EXPECT_EQ("{\"data\":\"" + c.written + "\"}", text);
    // A raw byte such as 0xC3 fails whether char is signed (negative) or unsigned (above 0x7e).
    for (const char ch : text) {
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << "byte " << static_cast<int>(static_cast<unsigned char>(ch));
    }
}

// The surrogate pair worked out: U+1FAB5 less 0x10000 is 0xFAB5; its upper bits 0x3E give D83E and
// its lower ten bits 0x2B5 give DEB5. The Nul case passes its length, since a string built from
// the bare literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestTextEscaping,
    ::testing::Values(EscapeCase{"Printable", "plain text 123 ~", "plain text 123 ~"},
                      EscapeCase{"SlashStays", "a/b", "a/b"},
                      EscapeCase{"QuoteAndBackslash", "say \"hi\" \\", "say \\\"hi\\\" \\\\"},
                      EscapeCase{"ShortEscapes", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
                      EscapeCase{"VerticalTabAndOtherControls", std::string("\x0b\x01\x1f\x7f"),
                                 "\\u000B\\u0001\\u001F\\u007F"},
                      EscapeCase{"Latin", "caf\xc3\xa9", "caf\\u00E9"},
                      EscapeCase{"Cjk", "\xe6\x9c\xa8\xe9\x9b\x95", "\\u6728\\u96D5"},
                      EscapeCase{"BeyondSixteenBitsAsSurrogatePair", "\xf0\x9f\xaa\xb5", "\\uD83E\\uDEB5"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\u0000b"}),
    [](const ::testing::TestParamInfo<EscapeCase>& test) { return std::string(test.param.name); });

// The last number does not fit in 32 bits, so a narrowing overload would show here.
TEST(RequestText, KeepsTheOrderOfTheMembersAndWritesNumbersInDecimal) {
    RequestText request;
    request.Add("uid", 42).Add("imei", "dev").Add("type", -1).Add("req_time", std::int64_t{638400000000000000});
    EXPECT_EQ(R"({"uid":42,"imei":"dev","type":-1,"req_time":638400000000000000})", request.Text());
}

TEST(RequestText, EscapesKeysByTheSameRules) {
    EXPECT_EQ(R"({"k\u00E9y":0})", RequestText().Add("k\xc3\xa9y", 0).Text());
}

// The record's own backslash is escaped again, so its two characters \n travel as three, and one
// round of parsing gives the record back unchanged.
TEST(RequestText, ANestedRecordTravelsAsAnEscapedText) {
    const std::string record = "{\"OMState\":3,\"note\":\"line\\nnext\"}";
    EXPECT_EQ(R"({"data":"{\"OMState\":3,\"note\":\"line\\nnext\"}"})", RequestText().Add("data", record).Text());
}

}  // namespace
