#pragma once
// The game rules' part of the settings file (the "rules" object): where the
// game's tables are and the amounts the tables do not hold.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

struct RuleSettings {
    // The folder of the table sources ("<Name>.json"); relative to the
    // settings file. Empty: the "tables" folder beside the program.
    std::filesystem::path tablesFolder;
    // The server's day, for the daily limits and the monthly card: local
    // midnight at this offset from UTC.
    int utcOffsetMinutes = 480;
    // The chopping block: a full pile of chops, refilled whole this long
    // after the first chop taken from a full pile.
    int chopsPerRefill = 3;
    int chopRefillSeconds = 1800;
    // Wood of a chop by its judgement: in the band, below it, above it.
    int woodInBand = 10;
    int woodBelowBand = 5;
    int woodAboveBand = 5;
    // The Tarrow's mate brings this much wood every interval while she
    // lives with the player, up to the most she carries.
    int mateWoodEverySeconds = 3600;
    int mateWoodEach = 10;
    int mateWoodMax = 60;
    // The monthly card: days it covers and the wood of each day's reward.
    int monthlyCardDays = 30;
    int monthlyCardDailyWood = 30;
    // The free gift behind an advertisement in the house comes as a system
    // mail holding this much wood, to be claimed within the days; 0 wood
    // sends no mail (the advertisement is only counted).
    int freeGiftWood = 20;
    int freeGiftDays = 7;
};

// Reads the "rules" object into `rules`; the error names the setting, empty
// when all is well.
std::string ParseRuleSettings(const nlohmann::json& object, const std::filesystem::path& baseDir,
                              RuleSettings& rules);

}  // namespace server
