/*
 * Makes sure that picks from the line, animation and cut-scene tables cannot come up empty. It
 * goes through the combinations of place, level, situation and state, and searches the rows for
 * one that fits, or adds up the weights that apply. Conditions in the rows use -1 for "any", which
 * the small helpers interpret. Calendar conditions must be open, so that a found line holds in
 * each season, time and weather.
 */
#include "assets/AssetChecks.h"

namespace assets_check {

namespace {

// A missing column reads as -999999, which is neither -1 nor a real value, so such a row fits
// nothing.
bool AnyOrEqual(const nlohmann::json& row, const std::string& column, int value) {
    const int cond = IntOf(row, column);
    return cond == -1 || cond == value;
}

bool CalendarFree(const nlohmann::json& row) {
    return IntOf(row, "seasonCond") == -1 && IntOf(row, "daynightCond") == -1 && IntOf(row, "weatherCond") == -1;
}

// States count from 0 but the columns from 1: status 0 reads "state1" and status 3 reads "state4".
double StateFactor(const nlohmann::json& row, int status) {
    return NumberOf(row, "state" + std::to_string(status + 1));
}

}  // namespace

Problems CheckLines(const DataSet& data) {
    Problems problems;

    // The merchant speaks every kind of line at every mood level, whatever the calendar says.
    const int vendorLevels = static_cast<int>(data.Rows("VendorLevelTable").size());
    // Starting at -1 lets the first level begin at exp 0. Each row is compared with the one
    // directly before it: in 0, 100, 50, 60 only the 50 is reported.
    int lastExp = -1;
    for (const auto& row : data.Rows("VendorLevelTable")) {
        if (IntOf(row, "exp") <= lastExp) {
            problems.push_back(RowLabel("VendorLevelTable", row) + " column 'exp': must rise from row to row");
        }
        lastExp = IntOf(row, "exp");
    }
    // Needed because the level loop below would run zero times for an empty table and find nothing
    // to report.
    if (vendorLevels == 0) {
        problems.push_back("VendorLevelTable.json: no levels");
    }
    // Levels are numbered 1 up to the row count, not by the ids in the table. With 4 levels this
    // makes 5 x 4 = 20 combinations, each needing its own match.
    for (int type = 1; type <= 5; ++type) {
        for (int level = 1; level <= vendorLevels; ++level) {
            bool found = false;
            for (const auto& row : data.Rows("VendorTalkTable")) {
                // All conditions must hold in the same row; a row with VendorLevel -1 serves its
                // type at every level.
                found = found || (IntOf(row, "type") == type && AnyOrEqual(row, "VendorLevel", level) && CalendarFree(row));
            }
            if (!found) {
                problems.push_back("VendorTalkTable.json: no line of type " + std::to_string(type) +
                                   " for merchant level " + std::to_string(level) + " that fits every season, time and weather");
            }
        }
    }

    // The old man has a place line for every place, situation and state, and a global line everywhere.
    for (int scene = 1; scene <= 3; ++scene) {
        // Only the place may be restricted here. The old man's condition and the situation must
        // both be -1, so that the line is available as a fallback whatever they are.
        bool global = false;
        for (const auto& row : data.Rows("VoiceoverTable")) {
            global = global || (IntOf(row, "type") == 2 && AnyOrEqual(row, "sceneCond", scene) && CalendarFree(row) &&
                                IntOf(row, "oldCond") == -1 && IntOf(row, "extraCond") == -1);
        }
        if (!global) {
            problems.push_back("VoiceoverTable.json: no global line (type 2) that fits place " + std::to_string(scene) +
                               " in every situation");
        }
        // Six situations and four old man values give 24 combinations per place. A single type 1
        // row with every condition at -1 would cover them all, for all three places.
        for (int situation = 0; situation <= 5; ++situation) {
            for (int old = 1; old <= 4; ++old) {
                bool found = false;
                for (const auto& row : data.Rows("VoiceoverTable")) {
                    found = found || (IntOf(row, "type") == 1 && AnyOrEqual(row, "sceneCond", scene) &&
                                      AnyOrEqual(row, "extraCond", situation) && AnyOrEqual(row, "oldCond", old) &&
                                      CalendarFree(row));
                }
                if (!found) {
                    problems.push_back("VoiceoverTable.json: no place line (type 1) for place " + std::to_string(scene) +
                                       ", situation " + std::to_string(situation) + ", old man value " + std::to_string(old));
                }
            }
        }
    }

    // Each character can pick a first idle in every state of the old man.
    for (int character = 1; character <= 3; ++character) {
        for (int status = 0; status <= 3; ++status) {
            // Factor times basic weight, summed over the rows marked as first: a factor of 0.5
            // with weight 4 gives 2 and passes, 0.2 with weight 4 gives 0.8 and is reported. A
            // missing basicWeight counts as -999999 and so drags the sum below 1.
            double weight = 0;
            for (const auto& row : data.Rows("CharAnimateTable")) {
                if (IntOf(row, "charId") == character && BoolOf(row, "isFirst")) {
                    weight += StateFactor(row, status) * IntOf(row, "basicWeight");
                }
            }
            if (weight < 1) {
                problems.push_back("CharAnimateTable.json: character " + std::to_string(character) +
                                   " has no first idle with weight while the old man's state is " + std::to_string(status));
            }
        }
    }
    // The house starts the mate that carries wood at position 99.
    bool matePosition = false;
    for (const auto& row : data.Rows("CharAnimateTable")) {
        matePosition = matePosition || (IntOf(row, "charId") == 3 && IntOf(row, "position") == 99);
    }
    if (!matePosition) {
        problems.push_back("CharAnimateTable.json: character 3 needs rows at position 99 (the mate carrying wood)");
    }
    for (const auto& row : data.Rows("CharAnimateTable")) {
        if (TextOf(row, "res").empty()) {
            problems.push_back(RowLabel("CharAnimateTable", row) + " column 'res': trigger name empty");
        }
    }

    // A special cut-scene can be picked in each state in which the player can walk into the house.
    for (int status = 0; status <= 2; ++status) {
        double weight = 0;
        for (const auto& row : data.Rows("EventCutSceneTable")) {
            weight += StateFactor(row, status) * IntOf(row, "basicWeight");
        }
        if (weight < 1) {
            problems.push_back("EventCutSceneTable.json: no cut-scene with weight while the old man's state is " +
                               std::to_string(status));
        }
    }
    return problems;
}

}  // namespace assets_check
