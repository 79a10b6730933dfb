/*
 * Compares the exact text of the JSON writer with expected strings and reads some of it back
 * through the parser. The ASCII form escapes what lies outside printable ASCII, while the UTF-8
 * form keeps valid characters as they are; in both, invalid bytes become replacement characters.
 * WriteCompact and WriteIndented use the ASCII form, and Write takes its layout and encoding from
 * options. The parser reports failure as an empty optional with a reason.
 */
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::json {
namespace {

// One input with its expected output in both encodings. The name becomes part of the test's name,
// so it must be unique and free of spaces and punctuation.
struct EscapeCase {
    const char* name;
    std::string input;
    std::string ascii;  // inside the quotes, request form
    std::string utf8;   // inside the quotes, record form
};

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, WritesEachCharacterTheWayTheTransportExpects) {
    const EscapeCase& c = GetParam();
    std::string ascii;
    // AppendQuoted adds the surrounding quotes itself, so the expected strings in the table leave
    // them out.
    AppendQuoted(ascii, c.input, TextEncoding::Ascii);
    EXPECT_EQ(ascii, "\"" + c.ascii + "\"");
    std::string utf8;
    AppendQuoted(utf8, c.input, TextEncoding::Utf8);
    EXPECT_EQ(utf8, "\"" + c.utf8 + "\"");
}

// Code points above U+FFFF need two escapes. For U+1F600, subtracting 0x10000 leaves 0xF600; its
// upper ten bits, 0x3D, give D83D and its lower ten bits, 0x200, give DE00. The byte 0x7F is
// escaped in the ASCII form only, since JSON allows it unescaped. OtherControl passes a length of
// 3 to keep its final zero byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, EscapeTest,
    testing::Values(
        EscapeCase{"Plain", "abc XYZ 09 ~!@#$%^&*()", "abc XYZ 09 ~!@#$%^&*()", "abc XYZ 09 ~!@#$%^&*()"},
        EscapeCase{"EAcute", "caf\xC3\xA9", "caf\\u00E9", "caf\xC3\xA9"},
        EscapeCase{"LineFeed", "a\nb", "a\\nb", "a\\nb"},
        EscapeCase{"Tab", "a\tb", "a\\tb", "a\\tb"},
        EscapeCase{"ShortEscapes", "\b\f\r", "\\b\\f\\r", "\\b\\f\\r"},
        EscapeCase{"SlashUnchanged", "a/b", "a/b", "a/b"},
        EscapeCase{"QuoteAndBackslash", "say \"hi\\\"", "say \\\"hi\\\\\\\"", "say \\\"hi\\\\\\\""},
        EscapeCase{"VerticalTab", "\v", "\\u000B", "\\u000B"},
        EscapeCase{"OtherControl", std::string("\x01\x1F\0", 3), "\\u0001\\u001F\\u0000", "\\u0001\\u001F\\u0000"},
        EscapeCase{"Delete", "\x7F", "\\u007F", "\x7F"},
        EscapeCase{"Chinese", "\xE6\x9C\xA8", "\\u6728", "\xE6\x9C\xA8"},
        EscapeCase{"UpperCaseHex", "\xEF\xBB\xBF", "\\uFEFF", "\xEF\xBB\xBF"},
        EscapeCase{"SurrogatePair", "\xF0\x9F\x98\x80", "\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
        EscapeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", "\\uDBFF\\uDFFF", "\xF4\x8F\xBF\xBF"},
        // Invalid UTF-8: one replacement character per offending byte, then on.
        EscapeCase{"StrayContinuation", "a\x80z", "a\\uFFFDz", "a\xEF\xBF\xBDz"},
        EscapeCase{"CutShort", "a\xE6\x9C", "a\\uFFFD\\uFFFD", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"Overlong", "\xC0\xAF", "\\uFFFD\\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"EncodedSurrogate", "\xED\xA0\x80", "\\uFFFD\\uFFFD\\uFFFD",
                   "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"AboveUnicode", "\xF5\x80\x80\x80", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD",
                   "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"InvalidThenValid", "\xFF\xC3\xA9", "\\uFFFD\\u00E9", "\xEF\xBF\xBD\xC3\xA9"}),
    [](const testing::TestParamInfo<EscapeCase>& param) { return param.param.name; });

TEST(JsonWriterTest, CompactRequestKeepsMemberOrderAndNumbersExact) {
    JsonValue request;
    request["uid"] = 12345;
    request["imei"] = "a1b2";
    // The value is far beyond 32 bits and must come out digit for digit, without an exponent or a
    // decimal point.
    request["req_time"] = std::int64_t{637000000000000000};
    request["negative"] = -7;
    request["nickname"] = nullptr;
    request["flag"] = true;
    request["list"] = JsonValue::array({1, 2});
    request["empty"] = JsonValue::object();
    // Members appear in the order they were added, not sorted: uid comes before imei.
    EXPECT_EQ(WriteCompact(request),
              R"({"uid":12345,"imei":"a1b2","req_time":637000000000000000,"negative":-7,)"
              R"("nickname":null,"flag":true,"list":[1,2],"empty":{}})");
}

TEST(JsonWriterTest, KeysAreEscapedLikeValues) {
    JsonValue object;
    object["k\xC3\xA9y\n"] = "v";
    EXPECT_EQ(WriteCompact(object), R"({"k\u00E9y\n":"v"})");
}

TEST(JsonWriterTest, RequestTextIsPureAsciiAndParsesBackToTheSameValue) {
    JsonValue request;
    // The value is itself JSON text, so its quotes and backslash are escaped once more inside the
    // request. Parsing must undo exactly that one layer.
    request["saveData"] = "{\"name\":\"\xE5\xB0\x8F\xE6\x9C\xA8\\/\xF0\x9F\x98\x80\"}\n";
    request["bad"] = "\xFF";
    const std::string text = WriteCompact(request);
    for (const char ch : text) {
        // Plain char may be signed, so a byte such as 0xE5 would be negative; the cast brings it
        // into 0 to 255 for the comparison and the message.
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E) << "byte " << static_cast<int>(byte);
    }
    const auto parsed = Parse(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["saveData"], request["saveData"]);
    // The invalid byte 0xFF does not survive: it was written as U+FFFD, which reads back as the
    // three bytes EF BF BD. Only valid text returns unchanged.
    EXPECT_EQ((*parsed)["bad"], "\xEF\xBF\xBD");
}

TEST(JsonWriterTest, FloatsRoundTrip) {
    JsonValue object;
    object["speed"] = 0.1;
    // A whole float must keep a mark of its type in the text. Written as a bare 2, it would parse
    // back as an integer and fail the last check.
    object["whole"] = 2.0;
    const auto parsed = Parse(WriteCompact(object));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ((*parsed)["speed"].get<double>(), 0.1);
    EXPECT_TRUE((*parsed)["whole"].is_number_float());
}

TEST(JsonWriterTest, IndentedFormUsesFourSpaces) {
    JsonValue report;
    report["uid"] = 7;
    report["username"] = "\xE5\xB0\x8F";
    report["list"] = JsonValue::array({1});
    // An empty array stays on one line as [] even in the indented form.
    report["none"] = JsonValue::array();
    EXPECT_EQ(WriteIndented(report),
              "{\n    \"uid\": 7,\n    \"username\": \"\\u5C0F\",\n    \"list\": [\n        1\n    ],\n"
              "    \"none\": []\n}");
    // The 2 is the number of spaces for each level, and the UTF-8 option leaves the username
    // unescaped.
    EXPECT_EQ(Write(report, WriteOptions{2, TextEncoding::Utf8}),
              "{\n  \"uid\": 7,\n  \"username\": \"\xE5\xB0\x8F\",\n  \"list\": [\n    1\n  ],\n  \"none\": []\n}");
}

TEST(JsonWriterTest, UnorderedModelIsWrittenTheSameWay) {
    // Plain nlohmann::json sorts its keys, so a is written before b although b was given first.
    // The writer follows the order of the model it receives.
    nlohmann::json value = {{"b", "\xC3\xA9"}, {"a", 1}};
    EXPECT_EQ(Write(value), R"({"a":1,"b":"\u00E9"})");
}

TEST(JsonWriterTest, DeeplyNestedValueDoesNotExhaustTheStack) {
    // A writer that called itself for each level would need 200000 nested calls here and could run
    // out of stack.
    constexpr int depth = 200000;
    std::string text(depth, '[');
    text.append(depth, ']');
    const auto parsed = Parse(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(WriteCompact(*parsed), text);
}

TEST(JsonParseTest, MalformedTextGivesAReasonInsteadOfThrowing) {
    // Includes a misspelt null, an invalid UTF-8 byte inside a string, and text left over after a
    // complete object.
    const std::string inputs[] = {"", "{", "{\"a\":}", "[1,2", "{\"a\":\"\xFF\"}", "nul", "{\"a\":1}x"};
    for (const auto& input : inputs) {
        std::string error;
        EXPECT_FALSE(Parse(input, &error).has_value()) << input;
        EXPECT_FALSE(error.empty()) << input;
        // The prefix that nlohmann::json puts before its exception messages must not reach the
        // caller.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::json
