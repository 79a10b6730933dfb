// The save records' JSON form: the keys exactly as the server stores them,
// constructed values for missing keys, unknown keys ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/Attachment.h"
#include "core/records/CDKeyRspData.h"
#include "core/records/Collect.h"
#include "core/records/GameSystemInfo.h"
#include "core/records/LoadAllData.h"
#include "core/records/TutorialDetail.h"
#include "core/records/VisitorDetail.h"
#include "core/records/VisitorMail.h"
#include "core/records/WeatherDetail.h"
#include "engine/json/RecordSerializer.h"

namespace {

// Gives the top-level keys in the order the object holds them, so a test can check field order as
// well as names. Keys of nested records are not included.
std::vector<std::string> KeysOf(const engine::json::JsonValue& value) {
    std::vector<std::string> keys;
    for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Holds large, negative and true values, so that a field lost or narrowed on the way through JSON
// shows up in the round trip.
GameSystemInfo FilledSystemInfo() {
    GameSystemInfo info;
    info.OMState = 1;
    // Doubles of this size lie 128 apart, so passing through one would turn the final 1 into 0.
    info.OMMakeOverTime = 637000000000000001;
    info.OMMakeStartTime = -1;
    info.OState = 1;
    info.TarrowBackTime = 9007199254740993;  // not representable as a double
    info.VState = 1;
    info.LastPerfumeLevel = 3;
    info.RepeatCount = 2;
    info.TarrowLastTime = 1700000000;
    info.FemaleTarrowBringWood = 12;
    info.GameStartTime = 1700000001;
    info.GamePauseTime = 345;
    info.GamePause = true;
    info.HasWife = true;
    info.RandomStoryId = -1;
    info.Level = 4;
    info.Level2 = 1;
    info.tutoialList = {1, 2, 4};
    return info;
}

VisitorDetail FilledVisitor() {
    VisitorDetail visitor;
    visitor.totalDayIndex = 12;
    visitor.exsit = 1;
    visitor.type = 1;
    visitor.AnimType = 3;
    // Two entries with different values show that list order and nested fields survive.
    visitor.goodsList = {{5, 2, 0}, {6, 0, 1}};
    visitor.exp = 9;
    return visitor;
}

}  // namespace

// What the typed tests need for one record: an example with values in it, and its top-level keys
// in the order they are written.
template <class T>
struct RecordCase {
    T filled;
    std::vector<std::string> keys;
};

// Declared without a body, so a record type added to the list below without its own version fails
// to link and cannot slip through untested.
template <class T>
RecordCase<T> CaseFor();

template <>
RecordCase<GameSystemInfo> CaseFor() {
    // The keys are spelled as they are stored, tutoialList included. Correcting the spelling here
    // or in the record would make existing saves lose that value, because unknown keys are
    // ignored.
    return {FilledSystemInfo(),
            {"OMState", "OMMakeOverTime", "OMMakeStartTime", "OState", "TarrowBackTime", "VState", "LastPerfumeLevel",
             "RepeatCount", "TarrowLastTime", "FemaleTarrowBringWood", "GameStartTime", "GamePauseTime", "GamePause",
             "HasWife", "RandomStoryId", "Level", "Level2", "tutoialList"}};
}
template <>
RecordCase<CollectDetail> CaseFor() {
    // The values are given by position, so they follow the order in which the fields are declared.
    return {CollectDetail{{{7, 3, true, false}, {-1, 1, false, true}}}, {"collectList"}};
}
template <>
RecordCase<VisitorMail> CaseFor() {
    return {VisitorMail{{{70, 637000000000000000, 1}}}, {"mails"}};
}
template <>
RecordCase<AttachmentDetail> CaseFor() {
    return {AttachmentDetail{{{20001, 2}, {30001, 1}}}, {"itemList"}};
}
template <>
RecordCase<WeatherDetail> CaseFor() {
    return {WeatherDetail{1013, 4, 2, 9}, {"GameWeatherId", "GameWeatherType", "GameYear", "GameDay"}};
}
template <>
RecordCase<VisitorDetail> CaseFor() {
    return {FilledVisitor(), {"totalDayIndex", "exsit", "type", "AnimType", "goodsList", "exp"}};
}
template <>
RecordCase<TutorialDetail> CaseFor() {
    return {TutorialDetail{{1, 2}}, {"tutorialList"}};
}
template <>
RecordCase<LoadAllData> CaseFor() {
    // The empty text in the middle matters: a slot is found by its position, so it must not be
    // dropped when written or read.
    return {LoadAllData{{"{}", "", "{\"GameWeatherId\":3}"}, 1700000000, 120, 2, {{20001, 1}}},
            {"allData", "time", "wood", "tarrowState", "itemList"}};
}
template <>
RecordCase<CDKeyRspData> CaseFor() {
    // The record and its nested data have item lists of their own, with amounts 2 and 3, so mixing
    // them up would show.
    return {CDKeyRspData{1, "Spring gift", {{20001, 2}}, CommonData{300, {{20001, 3}}}},
            {"status", "name", "item_list", "data"}};
}

// Empty, since it just gives the typed tests a suite to hang on. Each test below runs once for
// every type in the list.
template <class T>
class SaveRecordTest : public ::testing::Test {};

using SaveRecordTypes = ::testing::Types<GameSystemInfo, CollectDetail, VisitorMail, AttachmentDetail, WeatherDetail,
                                         VisitorDetail, TutorialDetail, LoadAllData, CDKeyRspData>;
TYPED_TEST_SUITE(SaveRecordTest, SaveRecordTypes);

// Fails on an added, missing, renamed or moved field, so a change to a record has to be repeated
// in its CaseFor.
TYPED_TEST(SaveRecordTest, WritesExactlyItsKeysInFieldOrder) {
    const auto value = engine::json::ToValue(CaseFor<TypeParam>().filled);
    EXPECT_EQ(KeysOf(value), CaseFor<TypeParam>().keys);
}

TYPED_TEST(SaveRecordTest, RoundTripsEveryValue) {
    const std::string written = engine::json::WriteRecord(CaseFor<TypeParam>().filled);
    TypeParam read{};
    std::string error;
    ASSERT_TRUE(engine::json::ReadRecord(written, read, &error)) << error;
    // The two texts are compared instead of the records, so the record types need no equality
    // operator. A value dropped on reading comes back as the constructed one and changes the text.
    EXPECT_EQ(engine::json::WriteRecord(read), written);
}

TYPED_TEST(SaveRecordTest, MissingKeysKeepConstructedValuesAndUnknownKeysAreIgnored) {
    TypeParam read{};
    std::string error;
    // Neither key belongs to any of the records, so the read succeeds and leaves a record equal to
    // a new one.
    ASSERT_TRUE(engine::json::ReadRecord(R"({"somethingNew":[1,2],"another":{"x":1}})", read, &error)) << error;
    EXPECT_EQ(engine::json::WriteRecord(read), engine::json::WriteRecord(TypeParam{}));
}

// These values stand in for keys that an older save does not have, so changing one changes how
// such saves load. They are not a new player's values: GameSystemInfoInit sets GamePause to true,
// while here it is false.
TEST(SaveRecords, ConstructedValues) {
    const GameSystemInfo info;
    EXPECT_EQ(info.OMState, 0);
    EXPECT_EQ(info.RandomStoryId, 0);
    EXPECT_FALSE(info.GamePause);
    EXPECT_TRUE(info.tutoialList.empty());

    const WeatherDetail weather;
    EXPECT_EQ(weather.GameWeatherId, -1);
    EXPECT_EQ(weather.GameWeatherType, 1);
    EXPECT_EQ(weather.GameYear, 1);
    EXPECT_EQ(weather.GameDay, 1);

    const VisitorDetail visitor;
    EXPECT_EQ(visitor.type, 2);
    EXPECT_EQ(visitor.exsit, 0);
}

// Reading fills the record in place: the three named fields change and the others stay as they
// were.
TEST(SaveRecords, APartialTextChangesOnlyWhatItNames) {
    GameSystemInfo info;
    ASSERT_TRUE(engine::json::ReadRecord(R"({"OMState":2,"TarrowBackTime":637000000000000000,"tutoialList":[4]})",
                                         info));
    EXPECT_EQ(info.OMState, 2);
    EXPECT_EQ(info.TarrowBackTime, 637000000000000000);
    // The list is replaced by the one in the text.
    EXPECT_EQ(info.tutoialList, std::vector<int>{4});
    EXPECT_EQ(info.Level, 0);
    EXPECT_FALSE(info.HasWife);
}

TEST(SaveRecords, AMistypedValueFailsTheRead) {
    GameSystemInfo info;
    // Set to something other than the constructed 0, so the last check can tell an untouched field
    // from one that was reset.
    info.Level = 5;
    std::string error;
    EXPECT_FALSE(engine::json::ReadRecord(R"({"Level":"six"})", info, &error));
    // The message has to name the key, so that a bad save can be traced to its field.
    EXPECT_NE(error.find("Level"), std::string::npos) << error;
    EXPECT_EQ(info.Level, 5);
}

TEST(SaveRecords, NullSlotsOfTheSignInAnswerReadAsEmptyTexts) {
    LoadAllData all;
    ASSERT_TRUE(engine::json::ReadRecord(R"({"allData":["{}",null,""],"time":5})", all));
    // The null becomes an empty text in its place. Leaving it out would move the third slot's text
    // to the second position.
    EXPECT_EQ(all.allData, (std::vector<std::string>{"{}", "", ""}));
}
