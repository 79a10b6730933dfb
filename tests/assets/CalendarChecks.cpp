/*
 * Walks the calendar tables and returns one problem line per fault. The rows of EnvTable are first
 * judged singly, then as a whole: their durations together must cover the year that begins at the
 * row constant 1013 names. After that EnvResTable is checked in both directions, first that a row
 * exists for every combination of season, time and weather, then that the rows present carry an id
 * that agrees with their own columns.
 */
#include "assets/AssetChecks.h"

#include <algorithm>

namespace assets_check {

namespace {

// Hours are numbered from 0, so the last one is 671.
constexpr int kYearHours = 672;

// Keys are matched with exact case, so a name that differs from the table's column reads as the
// fallback of IntOf instead of a weight.
const char* const kWeightColumns[] = {"sunWeight",  "lightRainWeight", "windWeight",     "stormWeight",
                                      "LightSnowWeight", "heavySnowWeight", "fogWeight"};

}  // namespace

// A missing constant 1013, or a start row that does not exist, ends the check early. The place
// rows and constant 1014 are then not looked at until that fault is gone.
Problems CheckCalendar(const DataSet& data) {
    Problems problems;
    const auto* startConst = data.Find("ConstDataTable", 1013);
    if (startConst == nullptr) {
        problems.push_back("ConstDataTable.json: row 1013 (first calendar row) missing, the calendar cannot start");
        return problems;
    }
    const int start = IntOf(*startConst, "valueInt");

    std::vector<const nlohmann::json*> rows;
    for (const auto& row : data.Rows("EnvTable")) {
        rows.push_back(&row);
        const auto label = RowLabel("EnvTable", row);
        const int season = IntOf(row, "seasonType");
        const int time = IntOf(row, "timeType");
        if (season < 1 || season > 4) {
            problems.push_back(label + " column 'seasonType': must be 1 to 4");
        }
        if (time < 1 || time > 3) {
            problems.push_back(label + " column 'timeType': must be 1 to 3");
        }
        if (IntOf(row, "duration") <= 0) {
            problems.push_back(label + " column 'duration': must be at least one game hour");
        }
        int total = 0;
        for (const char* column : kWeightColumns) {
            const int weight = IntOf(row, column);
            if (weight < 0) {
                problems.push_back(label + " column '" + column + "': weights cannot be negative");
            }
            // Negative weights count as 0 here, so they cannot cancel positive ones: -5 and 5 give
            // a total of 5, and just the negative weight is reported.
            total += std::max(weight, 0);
        }
        if (total <= 0) {
            problems.push_back(label + ": all weather weights are 0");
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return IntOf(*a, "id") < IntOf(*b, "id"); });
    const auto first = std::find_if(rows.begin(), rows.end(), [&](const auto* r) { return IntOf(*r, "id") == start; });
    if (first == rows.end()) {
        problems.push_back("EnvTable.json: no row " + std::to_string(start) +
                           ", which constant 1013 names as the start of the year");
        return problems;
    }
    std::rotate(rows.begin(), first, rows.end());

    // An hour y falls into the first slot whose running sum of durations is at least y.
    int sum = 0;
    for (const auto* row : rows) {
        sum += std::max(IntOf(*row, "duration"), 0);
    }
    // Hour 0 belongs to the first slot as well, so a sum of 671 already covers all 672 hours. With
    // a sum of 600, hours 0 to 600 have a slot and hour 601 is named as the first gap.
    if (sum < kYearHours - 1) {
        problems.push_back("EnvTable.json: the slots cover the hours 0 to " + std::to_string(sum) +
                           " only; hour " + std::to_string(sum + 1) + " of the 672-hour year has no slot");
    }

    // Every calendar state needs a place row, or the visitor roll finds none and the scenes fall back.
    for (int season = 1; season <= 4; ++season) {
        for (int time = 1; time <= 3; ++time) {
            for (int weather = 1; weather <= 7; ++weather) {
                // Season 4, time 3 and weather 5 give 40000 + 300 + 5 = 40305. The loops ask for 4
                // x 3 x 7 = 84 such ids.
                const int id = season * 10000 + time * 100 + weather;
                if (data.Find("EnvResTable", id) == nullptr) {
                    problems.push_back("EnvResTable.json: row " + std::to_string(id) + " missing (season " +
                                       std::to_string(season) + ", time " + std::to_string(time) + ", weather " +
                                       std::to_string(weather) + ")");
                }
            }
        }
    }
    for (const auto& row : data.Rows("EnvResTable")) {
        const int id = IntOf(row, "id");
        // The loops above find missing rows; this finds rows whose id and columns disagree, such
        // as id 10101 with weather 2, where 10102 is expected.
        const int expected = IntOf(row, "season") * 10000 + IntOf(row, "daynight") * 100 + IntOf(row, "weather");
        if (id != expected) {
            problems.push_back(RowLabel("EnvResTable", row) + ": id must be season x 10000 + time x 100 + weather (" +
                               std::to_string(expected) + ")");
        }
        for (const char* column : {"front", "house", "backyard"}) {
            if (TextOf(row, column).empty()) {
                problems.push_back(RowLabel("EnvResTable", row) + " column '" + column + "': scene name empty");
            }
        }
        const int animal = IntOf(row, "animal");
        if (animal < 0 || animal > 2) {
            problems.push_back(RowLabel("EnvResTable", row) + " column 'animal': must be 0 (rabbit), 1 (bear) or 2 (cat)");
        }
    }
    const auto* firstWeather = data.Find("ConstDataTable", 1014);
    if (firstWeather != nullptr) {
        const int weather = IntOf(*firstWeather, "valueInt");
        if (weather < 1 || weather > 7) {
            problems.push_back("ConstDataTable.json row id 1014 column 'valueInt': a weather is 1 to 7");
        }
    }
    return problems;
}

}  // namespace assets_check
