// The weather of the calendar slot in save slot 1: rolled once per slot,
// kept across restarts, and the three place scenes it chooses.
#include "core/tables/models/EnvResModel.h"
#include "core/world/TimeSystem.h"
#include "core/world/WeatherSystem.h"
#include "core_world/WorldTest.h"
#include "engine/json/RecordSerializer.h"

namespace worldtest {
namespace {

class WeatherTest : public WorldTest {
protected:
    // A start `hour` game hours into the game: time, then weather.
    WeatherSystem& Start(std::int64_t hour) {
        TimeUtil::Receive(kServerNow);
        GameSystemInfo info;
        info.GameStartTime = kServerNow - hour * 900;
        if (!GameManager::Instance()) Wake(info);
        GameManager::Instance()->GameInfo = info;
        TimeSystem::Existing()->OnSingletonInit();
        WeatherSystem& weather = *WeatherSystem::Existing();
        weather.OnSingletonInit();
        return weather;
    }

    // What the server now holds in slot 1, as the next sign-in hands it back.
    void KeepLastWeatherSave() {
        const auto saved = SavesOf(SaveDataType::Weather);
        ASSERT_FALSE(saved.empty());
        GameSaveUtil::AllData.allData[1] = saved.back().json;
    }
};

TEST_F(WeatherTest, ANewSlotRollsAndSavesAndARestartInTheSameSlotKeepsIt) {
    // Slot 12 (hour 13, spring dusk): a draw of 75 in sun 50, rain 20, wind 10: wind.
    QueueDraws({75});
    WeatherSystem& first = Start(13);
    EXPECT_EQ(3, first.WeatherType());
    ASSERT_EQ(1u, SavesOf(SaveDataType::Weather).size());
    WeatherDetail saved;
    ASSERT_TRUE(engine::json::ReadRecord(SavesOf(SaveDataType::Weather)[0].json, saved));
    EXPECT_EQ(12, saved.GameWeatherId);
    EXPECT_EQ(3, saved.GameWeatherType);

    // Restarted later in the same slot: the stored weather, no new roll, no save.
    KeepLastWeatherSave();
    QueueDraws({0});
    WeatherSystem& again = Start(15);
    EXPECT_EQ(3, again.WeatherType());
    EXPECT_EQ(1u, SavesOf(SaveDataType::Weather).size());

    // The next slot (night, hour 16) rolls again: draw 0 is sun.
    Start(16);
    EXPECT_EQ(1, WeatherSystem::Existing()->WeatherType());
    ASSERT_EQ(2u, SavesOf(SaveDataType::Weather).size());
    ASSERT_TRUE(engine::json::ReadRecord(SavesOf(SaveDataType::Weather)[1].json, saved));
    EXPECT_EQ(13, saved.GameWeatherId);
}

TEST_F(WeatherTest, AFirstStartInTheStartSlotKeepsTheConstantWeatherUnsaved) {
    // A new record is made for slot 1013 with weather 1014; the slot is the same, so no roll.
    WeatherSystem& weather = Start(0);
    EXPECT_EQ(1, weather.WeatherType());
    EXPECT_TRUE(SavesOf(SaveDataType::Weather).empty());
}

TEST_F(WeatherTest, AStorysWeatherIsSavedAndLastsUntilTheSlotChanges) {
    WeatherSystem& weather = Start(0);
    weather.SetWeather(7);
    EXPECT_EQ(7, weather.WeatherType());
    KeepLastWeatherSave();
    EXPECT_EQ(7, Start(5).WeatherType());
}

TEST_F(WeatherTest, ThePlaceScenesComeFromTheCalendarsRowOrRow10000) {
    WeatherSystem& weather = Start(14);  // spring dusk
    weather._WeatherType = 2;
    EXPECT_EQ((std::vector<std::string>{"FrontYard_Spring_Dusk_Rain", "House_Spring_Dusk_L03", "Backyard_Spring_Dusk_Rain"}),
              weather.GetThreeScene());
    weather._WeatherType = 9;  // no such weather: the fallback row
    const EnvRes* fallback = EnvResModel::Instance().GetEnvResById(10000);
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ((std::vector<std::string>{fallback->front, fallback->house, fallback->backyard}), weather.GetThreeScene());
}

}  // namespace
}  // namespace worldtest
