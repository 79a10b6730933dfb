/*
 * Checks how structs registered with ENGINE_JSON_RECORD are written to JSON and read back. Writing
 * puts the keys in the order of the registered fields. Reading starts from a newly constructed
 * record, checks the type and range of the values, and names the path to a field that does not
 * fit. The caller's record is replaced only when the whole read succeeds.
 */
#include "engine/json/RecordSerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Records live in the global namespace like the game's own.
struct TestItem {
    int itemid = 0;
    int num = 0;
};
ENGINE_JSON_RECORD(TestItem, itemid, num)

enum class TestState { Idle = 0, Work = 1, Rest = 2 };

// Defaults such as 3, -1 and Rest differ from zero, so the tests can tell a value left by the
// constructor from one that was merely zeroed.
struct TestState64 {
    int OMState = 3;
    std::int64_t OMMakeOverTime = -1;
    bool GamePause = true;
    float speed = 1.5f;
    std::string name = "old man";
    TestState state = TestState::Rest;
    std::vector<int> tutoialList{1};
    std::vector<TestItem> itemList;
    // Differs from the 0 and 0 that a TestItem has by itself, which shows whether a partly given
    // nested record starts from the outer record's defaults.
    TestItem favourite{9, 9};
    std::vector<std::vector<std::string>> grid;
    std::uint32_t unsignedCount = 0;
};
// Only the names listed here are known to the serializer, and their order is the order of the
// keys. A field added to the struct must be added here too, or it will not be stored.
ENGINE_JSON_RECORD(TestState64, OMState, OMMakeOverTime, GamePause, speed, name, state, tutoialList, itemList,
                   favourite, grid, unsignedCount)

namespace engine::json {
namespace {

TEST(RecordSerializerTest, WritesKeysInFieldOrderAndReadsThemBack) {
    TestState64 record;
    record.OMState = 1;
    record.OMMakeOverTime = 637000000000000000;
    record.GamePause = false;
    record.name = "\xE8\x80\x81\xE4\xBA\xBA \"quoted\"";
    record.state = TestState::Work;
    record.tutoialList = {1, 2, 4};
    record.itemList = {{1001, 2}, {1002, 5}};
    record.grid = {{"a"}, {}};
    // Exceeds the signed 32-bit maximum of 2147483647 but fits an unsigned 32-bit integer, so a
    // detour through int would show.
    record.unsignedCount = 4000000000u;

    const std::string text = WriteRecord(record);
    // Records use the UTF-8 form, so the Chinese characters stay unescaped. The enum is written as
    // its number, Work as 1, and the empty inner list of grid is kept as [].
    EXPECT_EQ(text,
              "{\"OMState\":1,\"OMMakeOverTime\":637000000000000000,\"GamePause\":false,\"speed\":1.5,"
              "\"name\":\"\xE8\x80\x81\xE4\xBA\xBA \\\"quoted\\\"\",\"state\":1,\"tutoialList\":[1,2,4],"
              "\"itemList\":[{\"itemid\":1001,\"num\":2},{\"itemid\":1002,\"num\":5}],"
              "\"favourite\":{\"itemid\":9,\"num\":9},\"grid\":[[\"a\"],[]],\"unsignedCount\":4000000000}");

    TestState64 back;
    std::string error;
    ASSERT_TRUE(ReadRecord(text, back, &error)) << error;
    EXPECT_EQ(back.OMState, 1);
    EXPECT_EQ(back.OMMakeOverTime, 637000000000000000);
    EXPECT_FALSE(back.GamePause);
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.state, TestState::Work);
    EXPECT_EQ(back.tutoialList, record.tutoialList);
    ASSERT_EQ(back.itemList.size(), 2u);
    EXPECT_EQ(back.itemList[1].itemid, 1002);
    EXPECT_EQ(back.itemList[1].num, 5);
    EXPECT_EQ(back.grid, record.grid);
    EXPECT_EQ(back.unsignedCount, 4000000000u);
}

TEST(RecordSerializerTest, MissingKeysKeepConstructedValuesAndUnknownKeysAreIgnored) {
    TestState64 out;
    out.OMState = 42;  // reading starts from a constructed record, not from this
    std::string error;
    // A null is treated like a missing key, so tutoialList keeps its default of one element. The
    // nested record gives num only, and itemid stays at 9.
    ASSERT_TRUE(ReadRecord(R"({"name":"x","unknown":{"deep":[1,2,3]},"favourite":{"num":3},"tutoialList":null})",
                           out, &error))
        << error;
    EXPECT_EQ(out.name, "x");
    EXPECT_EQ(out.OMState, 3);
    EXPECT_EQ(out.OMMakeOverTime, -1);
    EXPECT_TRUE(out.GamePause);
    EXPECT_EQ(out.state, TestState::Rest);
    EXPECT_EQ(out.tutoialList, std::vector<int>{1});
    EXPECT_EQ(out.favourite.itemid, 9);  // as the outer record constructs it
    EXPECT_EQ(out.favourite.num, 3);
}

TEST(RecordSerializerTest, SixtyFourBitValuesStayExact) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // The second and third cases are the ends of the signed 64-bit range. A detour through double,
    // which has 53 bits of precision, would round 9223372036854775807 up to 9223372036854775808.
    const Case cases[] = {{R"({"OMMakeOverTime":637000000000000000})", 637000000000000000},
                          {R"({"OMMakeOverTime":9223372036854775807})", INT64_MAX},
                          {R"({"OMMakeOverTime":-9223372036854775808})", INT64_MIN},
                          {R"({"OMMakeOverTime":-1})", -1}};
    for (const auto& c : cases) {
        TestState64 out;
        std::string error;
        ASSERT_TRUE(ReadRecord(c.text, out, &error)) << c.text << ": " << error;
        EXPECT_EQ(out.OMMakeOverTime, c.expected) << c.text;
        // Writing the record again must give the same digits, so both directions are exact.
        EXPECT_NE(WriteRecord(out).find(std::to_string(c.expected)), std::string::npos);
    }
}

// Only a fragment of the message is compared, so the words around it may change without breaking
// the test.
struct RefusalCase {
    const char* name;
    const char* text;
    const char* errorFragment;
};

class RecordRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RecordRefusalTest, FailsWithAClearReasonAndLeavesTheOutputAlone) {
    const RefusalCase& c = GetParam();
    // The fields are filled with values that differ from the defaults, so both a partial read and
    // a reset to a new record would be noticed.
    TestState64 out;
    out.name = "untouched";
    out.itemList = {{7, 7}};
    std::string error;
    EXPECT_FALSE(ReadRecord(c.text, out, &error));
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << "error was: " << error;
    EXPECT_EQ(out.name, "untouched");
    ASSERT_EQ(out.itemList.size(), 1u);
    EXPECT_EQ(out.itemList[0].itemid, 7);
}

// Nothing is converted to fit: the text "1", the boolean true and 1.5 are refused as integers, and
// 1 is refused as a boolean. 9223372036854775808 is one above the signed 64-bit maximum. In a path
// the index counts from zero, so itemList[1].itemid is in the second element. The last case has
// the byte 0xC3, which starts a two-byte character, followed directly by the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Values, RecordRefusalTest,
    testing::Values(
        RefusalCase{"TextForInteger", R"({"OMState":"1"})", "'OMState' should be an integer, found a text"},
        RefusalCase{"FractionForInteger", R"({"OMState":1.5})", "'OMState' should be an integer"},
        RefusalCase{"BooleanForInteger", R"({"OMState":true})", "'OMState' should be an integer, found a boolean"},
        RefusalCase{"TooLargeFor32Bits", R"({"OMState":5000000000})", "out of range for a 32-bit integer"},
        RefusalCase{"TooLargeFor64Bits", R"({"OMMakeOverTime":9223372036854775808})", "out of range for a 64-bit"},
        RefusalCase{"NegativeForUnsigned", R"({"unsignedCount":-1})", "out of range for a 32-bit unsigned"},
        RefusalCase{"NumberForBoolean", R"({"GamePause":1})", "'GamePause' should be a boolean"},
        RefusalCase{"NumberForText", R"({"name":5})", "'name' should be a text"},
        RefusalCase{"ObjectForArray", R"({"itemList":{}})", "'itemList' should be an array"},
        RefusalCase{"BadNestedElement", R"({"itemList":[{"itemid":1},{"itemid":"x"}]})",
                    "'itemList[1].itemid' should be an integer"},
        RefusalCase{"BadNestedRecord", R"({"favourite":[]})", "'favourite' should be an object"},
        RefusalCase{"TextForFloat", R"({"speed":"fast"})", "'speed' should be a number"},
        RefusalCase{"ArrayAtTop", "[1,2]", "the top level should be an object"},
        RefusalCase{"NotJson", "{\"OMState\":", "not valid JSON"},
        RefusalCase{"Empty", "", "not valid JSON"},
        RefusalCase{"InvalidUtf8", "{\"name\":\"\xC3\"}", "not valid JSON"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

TEST(RecordSerializerTest, ReadsFromAMemberOfAParsedAnswer) {
    const auto answer = Parse(R"({"result":0,"itemList":[{"itemid":3,"num":4}]})");
    ASSERT_TRUE(answer.has_value());
    std::vector<TestItem> items;
    std::string error;
    // FromValue starts at a value that is already parsed and fills a bare vector, whereas
    // ReadRecord needs an object at the top of the text to fill a record.
    ASSERT_TRUE(FromValue((*answer)["itemList"], items, &error)) << error;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemid, 3);
    EXPECT_EQ(items[0].num, 4);
}

TEST(RecordSerializerTest, IndentedFormAndObjectModelKeepFieldOrder) {
    TestItem item{1, 2};
    EXPECT_EQ(WriteRecordIndented(item), "{\n    \"itemid\": 1,\n    \"num\": 2\n}");
    JsonValue request;
    request["uid"] = 5;
    // ToValue gives a value of the object model, so a record can be nested in a larger request and
    // still keep itemid before num.
    request["item"] = ToValue(item);
    EXPECT_EQ(WriteCompact(request), R"({"uid":5,"item":{"itemid":1,"num":2}})");
}

TEST(RecordSerializerTest, InvalidUtf8InAFieldIsWrittenAsReplacementCharacters) {
    TestItem unused;
    (void)unused;
    TestState64 record;
    // The byte 0xFF is not valid UTF-8, and the reader refuses text containing such bytes.
    // Replacing it during writing keeps the record readable, at the price that the original byte
    // is lost.
    record.name = "ab\xFF";
    const std::string text = WriteRecord(record);
    TestState64 back;
    std::string error;
    ASSERT_TRUE(ReadRecord(text, back, &error)) << error;
    EXPECT_EQ(back.name, "ab\xEF\xBF\xBD");
}

TEST(RecordSerializerTest, ParseRecordReturnsNothingOnFailure) {
    // A wrong type gives an empty optional, while the missing itemid in the next call is accepted.
    EXPECT_FALSE(ParseRecord<TestItem>(R"({"num":"two"})").has_value());
    const auto item = ParseRecord<TestItem>(R"({"num":2})");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->num, 2);
}

}  // namespace
}  // namespace engine::json
