/*
 * Checks how records get in and out of the save slots and the local save files. Save turns a
 * record into JSON and hands it with its slot number to RecordHooks, while Load and Read parse the
 * slot texts held in GameSaveUtil::AllData, the answer to the sign-in. A slot whose text cannot be
 * read blocks saves to that slot until a readable text replaces it. Both the answer and the hooks
 * are static, so CoreTest resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/CoreTestSupport.h"
#include "core/records/Collect.h"
#include "core/records/GameSaveUtil.h"
#include "core/records/GameSystemInfo.h"
#include "core/records/WeatherDetail.h"
#include "engine/base/LogSink.h"

namespace {

// Builds a sign-in answer with every slot present and empty except those given. The slot's enum
// value is the index, so it must be a real slot: SaveDataType::all is -1 and would land far
// outside the list.
LoadAllData AnswerWithSlots(std::initializer_list<std::pair<SaveDataType, std::string>> slots) {
    LoadAllData all;
    all.allData.assign(kSaveSlotCount, "");
    for (const auto& [slot, text] : slots) all.allData[static_cast<std::size_t>(slot)] = text;
    return all;
}

}  // namespace

using GameSaveUtilTest = CoreTest;

TEST_F(GameSaveUtilTest, SaveHandsTheSlotAndJsonToTheServerAndLogsIt) {
    engine::LogCapture log;
    WeatherDetail weather;
    weather.GameWeatherId = 1013;
    GameSaveUtil::Save(weather, SaveDataType::Weather);

    // No hook is set here, so the save ends up in sentSaves, where its slot and text can be read
    // back.
    ASSERT_EQ(RecordHooks::sentSaves.size(), 1u);
    EXPECT_EQ(RecordHooks::sentSaves[0].slot, 1);
    // The three fields the test leaves alone are written too, with their constructed values.
    EXPECT_EQ(RecordHooks::sentSaves[0].json,
              R"({"GameWeatherId":1013,"GameWeatherType":1,"GameYear":1,"GameDay":1})");
    EXPECT_TRUE(log.Contains(RecordHooks::sentSaves[0].json));
}

TEST_F(GameSaveUtilTest, TheServersAnswerReachesTheCallback) {
    for (const bool stored : {true, false}) {
        RecordHooks::saveData = [stored](int, const std::string&, std::function<void(bool)> done) {
            if (done) done(stored);
        };
        // Starts without a value, so a callback that never ran can be told from one that reported
        // false.
        std::optional<bool> outcome;
        GameSaveUtil::Save(CollectDetail{}, SaveDataType::Collect, [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, stored);
    }
}

TEST_F(GameSaveUtilTest, LoadReadsTheSlotOfTheSignInAnswer) {
    GameSaveUtil::AllData = AnswerWithSlots({{SaveDataType::Weather, R"({"GameWeatherId":12,"GameWeatherType":3})"}});
    const auto weather = GameSaveUtil::Load<WeatherDetail>(SaveDataType::Weather);
    ASSERT_TRUE(weather);
    EXPECT_EQ(weather->GameWeatherId, 12);
    EXPECT_EQ(weather->GameWeatherType, 3);
    // The year is not in the slot's text and keeps its constructed value.
    EXPECT_EQ(weather->GameYear, 1);
}

TEST_F(GameSaveUtilTest, EmptyAndAbsentSlotsGiveNoRecord) {
    struct Case {
        const char* what;
        LoadAllData answer;
    };
    LoadAllData shortAnswer;
    // With a single text in the list, the Collect slot lies past its end and must not be read.
    shortAnswer.allData = {"{}"};
    const Case cases[] = {{"empty text", AnswerWithSlots({})}, {"answer without that slot", shortAnswer},
                          {"no answer yet", LoadAllData{}}};
    for (const auto& c : cases) {
        GameSaveUtil::AllData = c.answer;
        const auto read = GameSaveUtil::Read<GameSystemInfo>(SaveDataType::Collect);
        // Empty has to stay distinct from Unreadable: the first lets a new record be saved, the
        // second holds saves back.
        EXPECT_EQ(read.state, SlotState::Empty) << c.what;
        EXPECT_FALSE(read.record) << c.what;
    }
}

TEST_F(GameSaveUtilTest, ANumberThatIsNoSlotIsRefusedWithALogLine) {
    engine::LogCapture log;
    GameSaveUtil::AllData = AnswerWithSlots({});
    // The value of all is -1, which is why the log line below names slot -1.
    EXPECT_FALSE(GameSaveUtil::Load<GameSystemInfo>(SaveDataType::all));
    EXPECT_FALSE(GameSaveUtil::Load<GameSystemInfo>(static_cast<SaveDataType>(42)));
    EXPECT_TRUE(log.Contains("No save slot -1"));
    EXPECT_TRUE(log.Contains("No save slot 42"));

    std::optional<bool> outcome;
    GameSaveUtil::Save(GameSystemInfo{}, static_cast<SaveDataType>(42), [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(RecordHooks::sentSaves.empty());
    // A refused save still runs the callback, with false, so a caller waiting for the answer is
    // not left hanging.
    EXPECT_EQ(outcome, std::optional<bool>(false));
}

// A state slot the server holds but that cannot be read must survive: the
// game may not start a new player over it.
TEST_F(GameSaveUtilTest, AnUnreadableServerSlotIsReportedAndNeverOverwritten) {
    // Two things are wrong with this text: the closing brace is missing and OMState is a word
    // where a number belongs.
    const std::string damaged = R"({"OMState":"two")";
    GameSaveUtil::AllData = AnswerWithSlots({{SaveDataType::SystemInfo, damaged}});
    engine::LogCapture log;

    const auto read = GameSaveUtil::Read<GameSystemInfo>(SaveDataType::SystemInfo);
    EXPECT_EQ(read.state, SlotState::Unreadable);
    EXPECT_FALSE(read.record);
    EXPECT_FALSE(read.error.empty());
    EXPECT_TRUE(log.Contains("Save slot 0 (SystemInfo) from the server cannot be read"));

    std::optional<bool> outcome;
    GameSaveUtil::Save(GameSystemInfo{}.GameSystemInfoInit(), SaveDataType::SystemInfo,
                       [&](bool ok) { outcome = ok; });
    // Nothing was sent, the caller heard false, and the damaged text is still in the answer as it
    // came.
    EXPECT_TRUE(RecordHooks::sentSaves.empty());
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(GameSaveUtil::AllData.allData[0], damaged);

    // Other slots are not held back by it.
    GameSaveUtil::Save(CollectDetail{}, SaveDataType::Collect);
    EXPECT_EQ(RecordHooks::sentSaves.size(), 1u);
}

TEST_F(GameSaveUtilTest, AReadableCopyFromTheServerLiftsTheHold) {
    GameSaveUtil::AllData = AnswerWithSlots({{SaveDataType::SystemInfo, "not json"}});
    // No Read comes first, so Save has to find out by itself that the slot's text is unreadable.
    GameSaveUtil::Save(GameSystemInfo{}, SaveDataType::SystemInfo);
    EXPECT_TRUE(RecordHooks::sentSaves.empty());

    // The hold follows the text now in the answer. Once that parses, the same save goes through
    // without any call to release it.
    GameSaveUtil::AllData.allData[0] = R"({"OMState":1})";
    GameSaveUtil::Save(GameSystemInfo{}, SaveDataType::SystemInfo);
    EXPECT_EQ(RecordHooks::sentSaves.size(), 1u);
}

TEST_F(GameSaveUtilTest, LocalFilesRoundTripUnderTheSaveFolder) {
    WeatherDetail weather;
    weather.GameWeatherId = 77;
    ASSERT_TRUE(GameSaveUtil::SaveToLocal(weather, "Weather"));

    // The local name gets the ending .bytes and goes into TGameSave under the persistent data
    // folder, which Save creates if needed.
    const auto file = folder() / "TGameSave" / "Weather.bytes";
    EXPECT_EQ(GameSaveUtil::saveDataPath(), folder().string() + "/TGameSave/");
    ASSERT_TRUE(std::filesystem::exists(file));

    const auto read = GameSaveUtil::LoadFromLocal<WeatherDetail>("Weather");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GameWeatherId, 77);
}

TEST_F(GameSaveUtilTest, SavingReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    WeatherDetail weather;
    // The first number has six digits and the second one. If the new text were written over the
    // start of the old, leftover characters would follow it and spoil the read.
    weather.GameWeatherId = 123456;
    ASSERT_TRUE(GameSaveUtil::SaveToLocal(weather, "Weather"));
    weather.GameWeatherId = 1;
    ASSERT_TRUE(GameSaveUtil::SaveToLocal(weather, "Weather"));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "TGameSave")) {
        names.push_back(entry.path().filename().string());
    }
    // Listing the folder catches a temporary file under whatever name it might have.
    EXPECT_EQ(names, std::vector<std::string>{"Weather.bytes"});
    EXPECT_EQ(GameSaveUtil::LoadFromLocal<WeatherDetail>("Weather")->GameWeatherId, 1);
}

TEST_F(GameSaveUtilTest, MissingEmptyAndUnparsableLocalFilesReadAsMissing) {
    EXPECT_FALSE(GameSaveUtil::LoadFromLocal<WeatherDetail>("Nothing"));

    std::filesystem::create_directories(folder() / "TGameSave");
    // The cases are an empty file, JSON cut off after a key, bytes that are not UTF-8, and sound
    // JSON whose root is a list and not an object.
    for (const char* text : {"", "{\"GameWeatherId\":", "\xff\xfe garbage", "[1,2,3]"}) {
        std::ofstream(folder() / "TGameSave" / "Broken.bytes", std::ios::binary | std::ios::trunc) << text;
        engine::LogCapture log;
        EXPECT_FALSE(GameSaveUtil::LoadFromLocal<WeatherDetail>("Broken")) << text;
        // A log line is required just for files that hold something; for the empty one the test
        // asks nothing about the log.
        if (*text) {
            EXPECT_TRUE(log.Contains("cannot be read")) << text;
        }
    }
}
