/*
 * Checks the rules object key by key and copies each accepted value straight into the caller's
 * RuleSettings. The first bad or unknown key ends the reading with an error text, but values
 * copied before it stay, so `rules` may be half filled after an error. A key that is absent leaves
 * its field as it was.
 */
#include "server/rules/RuleSettings.h"

#include <limits>
#include <utility>
#include <vector>

namespace server {

std::string ParseRuleSettings(const nlohmann::json& object, const std::filesystem::path& baseDir,
                              RuleSettings& rules) {
    struct IntSetting {
        const char* key;
        int* value;
        int min;
        int max;
    };
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    // Both bounds are inclusive. A new integer setting needs its field and a row here; the check,
    // the copy and the error text follow from the row.
    const std::vector<IntSetting> ints{
        {"utcOffsetMinutes", &rules.utcOffsetMinutes, -14 * 60, 14 * 60},
        {"chopsPerRefill", &rules.chopsPerRefill, 1, 1000},
        {"chopRefillSeconds", &rules.chopRefillSeconds, 1, 30 * 86400},
        {"woodInBand", &rules.woodInBand, 0, 1000000},
        {"woodBelowBand", &rules.woodBelowBand, 0, 1000000},
        {"woodAboveBand", &rules.woodAboveBand, 0, 1000000},
        {"mateWoodEverySeconds", &rules.mateWoodEverySeconds, 1, 30 * 86400},
        {"mateWoodEach", &rules.mateWoodEach, 0, 1000000},
        {"mateWoodMax", &rules.mateWoodMax, 0, 1000000},
        {"monthlyCardDays", &rules.monthlyCardDays, 1, 3650},
        {"monthlyCardDailyWood", &rules.monthlyCardDailyWood, 0, kMaxInt},
        {"freeGiftWood", &rules.freeGiftWood, 0, 1000000},
        {"freeGiftDays", &rules.freeGiftDays, 1, 3650},
    };
    for (const auto& [key, value] : object.items()) {
        if (key == "tablesFolder") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                return "setting \"rules.tablesFolder\" must be a folder name";
            }
            rules.tablesFolder = value.get<std::string>();
            // With a baseDir of /srv/game, "tables" becomes /srv/game/tables, while an absolute
            // path is kept as it is.
            if (rules.tablesFolder.is_relative()) rules.tablesFolder = baseDir / rules.tablesFolder;
            continue;
        }
        bool known = false;
        for (const IntSetting& setting : ints) {
            if (key != setting.key) continue;
            known = true;
            // The type is tested first because get would throw on a string. Comparing as long long
            // refuses 4294967297, which an int could not hold.
            if (!value.is_number_integer() || value.get<long long>() < setting.min ||
                value.get<long long>() > setting.max) {
                return "setting \"rules." + key + "\" must be an integer from " + std::to_string(setting.min) +
                       " to " + std::to_string(setting.max);
            }
            *setting.value = value.get<int>();
        }
        // Refused so that a misspelt key is reported instead of silently leaving the default in
        // force.
        if (!known) return "unknown setting \"rules." + key + "\"";
    }
    return {};
}

}  // namespace server
