/*
 * Tests the story, level, carving, season and constant tables against the rules that let a player
 * advance from the first story to the last album page. It walks the stories once, then the levels
 * of each season with the stories counted against them, then the carvings, the price of the first
 * order and the season 2 unlock. Each broken rule adds one text to a shared list and the walk goes
 * on, so one run names every problem it finds. The rules lean on table order as well as on values,
 * so rows are read in the order the tables hold them.
 */
#include "assets/AssetChecks.h"

#include <algorithm>
#include <limits>

namespace assets_check {

namespace {

// A missing constant reads as the lowest int, which spares the callers a null check. As the new
// player's wood (1019) it is below any ordinary price and gets reported, and as the first story's
// id (1017) it leads to a lookup that finds no ordinary row.
int Const(const DataSet& data, int id) {
    const auto* row = data.Find("ConstDataTable", id);
    return row == nullptr ? std::numeric_limits<int>::min() : IntOf(*row, "valueInt");
}

}  // namespace

// An empty result means that every rule held. The rules do not wait for each other, so one wrong
// value can show up more than once: a story with a mistyped level is reported itself and is also
// absent from the counts of the level it belongs to.
Problems CheckProgress(const DataSet& data) {
    Problems problems;
    const auto& stories = data.Rows("StoryTable");

    // Season ids: the album and the rules tell the seasons apart by id (below 1000: season 1).
    bool seenSeason2 = false;
    for (const auto& story : stories) {
        const auto label = RowLabel("StoryTable", story);
        const int id = IntOf(story, "id");
        const int season = IntOf(story, "seasonType");
        // The id rule is tested only when the season is valid. Both sides must agree: id 1000 with
        // season 1 gives false against true and is reported, id 999 with season 2 gives true
        // against false and is reported too.
        if (season != 1 && season != 2) {
            problems.push_back(label + " column 'seasonType': must be 1 or 2");
        } else if ((id < 1000) != (season == 1)) {
            problems.push_back(label + ": season 1 stories have ids below 1000, season 2 stories 1000 and above");
        }
        // The flag stays set after the first season 2 row, so every later row with another season
        // is reported, not just the first one out of place.
        if (season == 2) {
            seenSeason2 = true;
        } else if (seenSeason2) {
            problems.push_back(label + ": season 1 stories must all come before season 2 stories (album layout)");
        }
        const int rare = IntOf(story, "rare");
        if (rare < 0 || rare > 2) {
            problems.push_back(label + " column 'rare': must be 0, 1 or 2");
        }
        for (const char* column : {"prob1", "prob2"}) {
            const int prob = IntOf(story, column);
            if (prob < 0 || prob > 1000) {
                problems.push_back(label + " column '" + column + "': a per-mille chance is 0 to 1000");
            }
        }
        const int weather = IntOf(story, "weather");
        if (weather != -1 && (weather < 1 || weather > 7)) {
            problems.push_back(label + " column 'weather': -1 or a weather 1 to 7");
        }
        // Main stories are exempt because they do not take part in the weighted draw. PickStory in
        // StoryPickChecks.cpp returns them directly once the level's condition holds.
        if (IntOf(story, "basicWeight") <= 0 && !BoolOf(story, "isMain")) {
            problems.push_back(label + " column 'basicWeight': a visitor with weight 0 never comes");
        }
        // Season and level must match in the same row. A level 9 that exists in season 1 alone
        // does not help a season 2 story.
        bool hasLevel = false;
        for (const auto& level : data.Rows("LevelTable")) {
            hasLevel = hasLevel || (IntOf(level, "season") == season && IntOf(level, "level") == IntOf(story, "level"));
        }
        if (!hasLevel) {
            problems.push_back(label + " column 'level': season " + std::to_string(season) + " has no level " +
                               std::to_string(IntOf(story, "level")));
        }
    }

    // Without constant 1017 the lookup uses the lowest int, and the message then shows that number
    // as the id.
    const int firstId = Const(data, 1017);
    const auto* first = data.Find("StoryTable", firstId);
    if (first == nullptr) {
        problems.push_back("StoryTable.json: the first story " + std::to_string(firstId) + " (constant 1017) is missing");
    } else if (IntOf(*first, "seasonType") != 1 || IntOf(*first, "level") != 1 || BoolOf(*first, "isMain")) {
        problems.push_back(RowLabel("StoryTable", *first) + ": the first story must be a season 1, level 1 visitor");
    }

    for (int season = 1; season <= 2; ++season) {
        // The top level is found in a pass of its own, because the mainCondition rule below needs
        // it before the last row is reached. Taking the last row instead would trust the very
        // order that is being checked.
        int topLevel = 0;
        for (const auto& level : data.Rows("LevelTable")) {
            if (IntOf(level, "season") == season) {
                topLevel = std::max(topLevel, IntOf(level, "level"));
            }
        }
        int expectedLevel = 1;
        for (const auto& level : data.Rows("LevelTable")) {
            if (IntOf(level, "season") != season) {
                continue;
            }
            const auto label = RowLabel("LevelTable", level);
            const int number = IntOf(level, "level");
            if (number != expectedLevel) {
                problems.push_back(label + ": season " + std::to_string(season) + " levels must run 1, 2, 3... in table order, expected " +
                                   std::to_string(expectedLevel));
            }
            // Counting goes on from the number found, not from the one expected, so a gap is
            // reported once: levels 1, 2, 4, 5 give a problem at 4 and none at 5.
            expectedLevel = number + 1;
            int mains = 0;
            int visitors = 0;
            int collectable = 0;
            for (const auto& story : stories) {
                if (IntOf(story, "seasonType") != season) {
                    continue;
                }
                // With one main story and 3 visitors at level 1, and one main story and 4 visitors
                // at level 2, level 2 has 4 + 4 = 8 collectable stories. The main stories of lower
                // levels count, the level's own does not.
                const int storyLevel = IntOf(story, "level");
                if (storyLevel == number) {
                    (BoolOf(story, "isMain") ? mains : visitors) += 1;
                }
                // What can be in the album when the main story is due: everything below, this level's visitors.
                if (storyLevel < number || (storyLevel == number && !BoolOf(story, "isMain"))) {
                    ++collectable;
                }
            }
            // PickStory brings the first main story of a level, while the level rises only when
            // all its main stories are heard. A second one would hold the player at that level.
            if (mains != 1) {
                problems.push_back(label + ": season " + std::to_string(season) + " level " + std::to_string(number) +
                                   " needs exactly one main story, found " + std::to_string(mains));
            }
            if (visitors == 0) {
                problems.push_back(label + ": no visitor story at this level, a carving would bring nothing");
            }
            // With 8 collectable stories, a condition of 9 is out of reach at any level, 8 passes
            // everywhere, and 7 passes below the top level but is reported at the top.
            const int needed = IntOf(level, "mainCondition");
            if (needed > collectable) {
                problems.push_back(label + " column 'mainCondition': " + std::to_string(needed) +
                                   " stories needed but only " + std::to_string(collectable) +
                                   " can be collected before this level's main story, so it never comes");
            } else if (number == topLevel && needed < collectable) {
                // The level cannot rise past the top, so its main story comes again at every
                // order once the condition holds: a visitor still missing then never comes.
                problems.push_back(label + " column 'mainCondition': the top level must wait for all " +
                                   std::to_string(collectable) + " visitors of the season, not " +
                                   std::to_string(needed) + ", or the ones still missing are lost to the album");
            }
            if (IntOf(level, "makeTime") <= 0 || IntOf(level, "waitTime") <= 0) {
                problems.push_back(label + ": work and away times must be above 0");
            }

            // The scent must carry exactly this level. Scents from lower levels are still on offer
            // to the player but do not count as unlocked here.
            bool hasScent = false;
            for (const auto& carving : data.Rows("WoodCarvingTable")) {
                hasScent = hasScent || (IntOf(carving, "season") == season && IntOf(carving, "type") == 2 &&
                                        IntOf(carving, "level") == number);
            }
            if (!hasScent) {
                problems.push_back(label + ": no scent unlocks at this level (the level-up reward shows the level's scents)");
            }
        }
        // A season without rows never enters the loop body above, so nothing else in this
        // function's level pass would report it.
        if (expectedLevel == 1) {
            problems.push_back("LevelTable.json: season " + std::to_string(season) + " has no levels");
        }
    }

    // Season 1 scents are level + 200: the level pick gives its scent bonus to exactly that id.
    for (const auto& carving : data.Rows("WoodCarvingTable")) {
        // The scent of level 3 must have id 203, since PickLevel compares the chosen scent's id
        // with the player's level + 200.
        if (IntOf(carving, "season") == 1 && IntOf(carving, "type") == 2 &&
            IntOf(carving, "id") != IntOf(carving, "level") + 200) {
            problems.push_back(RowLabel("WoodCarvingTable", carving) + ": a season 1 scent has the id level + 200");
        }
        const int type = IntOf(carving, "type");
        if (type != 1 && type != 2) {
            problems.push_back(RowLabel("WoodCarvingTable", carving) + " column 'type': 1 blank or 2 scent");
        }
    }

    // The first order must be affordable with a new player's wood.
    int cheapestBlank = std::numeric_limits<int>::max();
    int cheapestScent = std::numeric_limits<int>::max();
    for (const auto& carving : data.Rows("WoodCarvingTable")) {
        if (IntOf(carving, "season") == 1 && IntOf(carving, "level") == 1) {
            // Any type other than 1 is counted as a scent here. Types outside 1 and 2 have already
            // been reported by the loop above.
            int& cheapest = IntOf(carving, "type") == 1 ? cheapestBlank : cheapestScent;
            cheapest = std::min(cheapest, IntOf(carving, "price"));
        }
    }
    // The highest int stands for "none found". It has to be ruled out before the two prices are
    // added, or the sum would overflow. A sum equal to the starting wood passes: 60 + 40 against
    // 100 is affordable.
    if (cheapestBlank == std::numeric_limits<int>::max() || cheapestScent == std::numeric_limits<int>::max()) {
        problems.push_back("WoodCarvingTable.json: season 1 level 1 needs a blank and a scent for the first carving");
    } else if (cheapestBlank + cheapestScent > Const(data, 1019)) {
        problems.push_back("WoodCarvingTable.json: the cheapest first carving costs " +
                           std::to_string(cheapestBlank + cheapestScent) + " wood, more than a new player's " +
                           std::to_string(Const(data, 1019)) + " (constant 1019)");
    }

    // Season 2 opens with a season 1 story.
    if (const auto* season2 = data.Find("SeasonTable", 2)) {
        // An unlock id without a story row is passed over, because CheckReferences already reports
        // it. The season matters because season 2 opens only after this story is heard: a season 2
        // story could not be reached to open it.
        const auto* unlock = data.Find("StoryTable", IntOf(*season2, "unlockCondition"));
        if (unlock != nullptr && IntOf(*unlock, "seasonType") != 1) {
            problems.push_back("SeasonTable.json row id 2 column 'unlockCondition': must be a season 1 story");
        }
    }
    return problems;
}

}  // namespace assets_check
