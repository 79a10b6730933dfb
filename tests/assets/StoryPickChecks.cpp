// Plays whole games with the tables' level and story picks, the way the game
// makes them at each carving order, and names every story that some games
// never bring: a visitor the picks cannot reach any more is lost to the album
// for good.
#include "assets/AssetChecks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

namespace assets_check {

namespace {

// Seeds run from 1 to this number, so every run plays the same games and a failure can be
// repeated.
constexpr int kGames = 300;
// A full album takes 40 to 120 orders with the shipped tables; a game that
// has not filled it after this many has lost a story for good.
constexpr int kMaxOrders = 500;
// The simulated player comes back to order the next carving up to this long
// after the Tarrow's return (game-clock seconds, eight real hours), so the
// returns fall into every season and time of day of the calendar.
constexpr std::int64_t kMaxIdle = 8 * 3600;
// One order in this many takes a bag item.
constexpr int kItemOneIn = 4;

// A typed copy of a StoryTable row, so that the many simulated orders do not look up columns by
// name. ReadRules fills it by position, so fields and values must keep the same order.
struct StoryRow {
    int id = 0;
    int seasonType = 0;
    int level = 0;
    bool isMain = false;
    bool isNecessary = false;
    int basicWeight = 0;
    // The id of the blank that adds typeWeight. In the same way, extra is the id of the item that
    // adds extraWeight.
    int type = 0;
    int typeWeight = 0;
    int extra = 0;
    int extraWeight = 0;
    // The calendar season in which the visitor likes to come, not the album season, which is
    // seasonType. Here and in daynight, -1 fits any.
    int season = 0;
    int daynight = 0;
    int surroundingWeight = 0;
};

struct LevelRow {
    int season = 0;
    int level = 0;
    int mainCondition = 0;
    int basicWeight = 0;
    // A scent id: scents from this id upwards give the row bonusWeight, lower ones basicWeight.
    int extCondition = 0;
    int bonusWeight = 0;
    int makeTime = 0;
    int waitTime = 0;
};

// A stretch of the calendar. The durations are in the same unit as the 672 long cycle in
// CalendarAt.
struct Slot {
    int duration = 0;
    int seasonType = 1;
    int timeType = 1;
};

struct Carving {
    int id = 0;
    int season = 0;
    int type = 0;
    int level = 0;
};

// The tables and constants as the picks read them.
struct Rules {
    // Index() stores positions in stories and pointers into levels. Neither may change after it
    // has run, and a copy of Rules would still point into the levels of the one it was copied
    // from.
    std::vector<StoryRow> stories;
    std::vector<LevelRow> levels;
    std::vector<Slot> calendar;
    std::vector<Carving> carvings;
    std::map<int, int> itemTypes;
    std::vector<int> bagItems;  // what the carving screen offers: not usable, not hidden
    int unlockSeason2 = -1;
    int firstStory = 0;
    int forcedChance = 0;  // 1001
    int luckChance = 0;    // 1009
    int firstCarving = 0;  // 1020
    int hoursPerSecond = 0;
    float newFactor = 0, newFactorItem = 0, oldFactor2 = 0, oldFactor1 = 0, luckyFactor = 0;
    float scentBonus1 = 0, scentBonus2 = 0;

    // Filled by Index(): rows by season (1, 2) and level, flat, and what the picks count.
    int stride = 1;
    // The outer index comes from Key(season, level). The inner values are positions in stories,
    // not story ids.
    std::vector<std::vector<std::size_t>> storiesAt;
    std::vector<const LevelRow*> levelAt;
    // Three empty lists, so that seasons 1 and 2 can be used as the index directly. Entry 0 stays
    // empty.
    std::vector<std::vector<const LevelRow*>> rowsOf{3};
    std::vector<std::vector<int>> blanksAt;  // offered at a level: every blank of the season up to it
    std::vector<std::vector<int>> scentsAt;
    int storiesOf[3] = {0, 0, 0};
    // Positions in stories, with -1 when no row has the id.
    int unlockIndex = -1;
    int firstIndex = -1;

    // Must hold before Key is used. With a stride of 10, season 1 level 10 would give key 20,
    // which belongs to season 2 level 0.
    bool Known(int season, int level) const { return season >= 1 && season <= 2 && level >= 0 && level < stride; }
    // With a stride of 10, season 2 level 3 is at 23.
    std::size_t Key(int season, int level) const { return static_cast<std::size_t>(season * stride + level); }

    void Index() {
        int top = 0;
        for (const auto& story : stories) {
            top = std::max(top, story.level);
        }
        for (const auto& row : levels) {
            top = std::max(top, row.level);
        }
        // A highest level of 8 gives a stride of 10, with room for levels 0 to 9. Key(3, 0) is
        // then 30, just enough for seasons 0 to 2.
        stride = top + 2;
        storiesAt.assign(Key(3, 0), {});
        levelAt.assign(Key(3, 0), nullptr);
        blanksAt.assign(Key(3, 0), {});
        scentsAt.assign(Key(3, 0), {});
        for (std::size_t i = 0; i < stories.size(); ++i) {
            const auto& story = stories[i];
            // A story outside the known seasons and levels is left out of the season's total too,
            // so it cannot keep the album from being full.
            if (Known(story.seasonType, story.level)) {
                storiesAt[Key(story.seasonType, story.level)].push_back(i);
                ++storiesOf[story.seasonType];
            }
            unlockIndex = story.id == unlockSeason2 && unlockIndex < 0 ? static_cast<int>(i) : unlockIndex;
            firstIndex = story.id == firstStory && firstIndex < 0 ? static_cast<int>(i) : firstIndex;
        }
        for (const auto& row : levels) {
            if (Known(row.season, row.level)) {
                rowsOf[static_cast<std::size_t>(row.season)].push_back(&row);
                if (levelAt[Key(row.season, row.level)] == nullptr) {
                    levelAt[Key(row.season, row.level)] = &row;
                }
            }
        }
        for (int season = 1; season <= 2; ++season) {
            // The lists are cumulative: a carving of level 1 is entered at level 1 and at every
            // level above it, so a pick needs just the list of the player's level.
            for (int level = 0; level < stride; ++level) {
                for (const auto& carving : carvings) {
                    if (carving.season == season && carving.level <= level) {
                        (carving.type == 1 ? blanksAt : scentsAt)[Key(season, level)].push_back(carving.id);
                    }
                }
            }
        }
    }
    // The level comes first here, the reverse of Known and Key, and since both are ints a swap
    // would compile. Unknown places give a shared empty list, so callers can loop without a test.
    const std::vector<std::size_t>& StoriesAt(int level, int season) const {
        static const std::vector<std::size_t> none;
        return Known(season, level) ? storiesAt[Key(season, level)] : none;
    }
    int StoriesOf(int season) const { return season >= 1 && season <= 2 ? storiesOf[season] : 0; }
    // This is the number of rows, which equals the highest level only while the levels run 1, 2, 3
    // without gaps, as CheckProgress demands.
    int MaxLevel(int season) const {
        return season >= 1 && season <= 2 ? static_cast<int>(rowsOf[static_cast<std::size_t>(season)].size()) : 0;
    }
    const LevelRow* LevelOf(int level, int season) const {
        return Known(season, level) ? levelAt[Key(season, level)] : nullptr;
    }
    // Season and time of day of the calendar slot at a game-clock time.
    std::pair<int, int> CalendarAt(std::int64_t clock) const {
        // With 24 for hoursPerSecond, a clock of 7200 gives y = 48. Slots of 30 and 30 reach 30
        // and then 60, so the second one is returned. A y exactly on a boundary still belongs to
        // the earlier slot. When the slots are used up before y is reached, the answer is season
        // 1, time 1.
        const std::int64_t y = (hoursPerSecond * clock / 3600) % 672;
        std::int64_t sum = 0;
        for (const auto& slot : calendar) {
            sum += slot.duration;
            if (sum >= y) {
                return {slot.seasonType, slot.timeType};
            }
        }
        return {1, 1};
    }
};

// A missing constant counts as 0 here, unlike Const in ProgressChecks.cpp, which returns the
// lowest int.
int IntConst(const DataSet& data, int id) {
    const auto* row = data.Find("ConstDataTable", id);
    return row == nullptr ? 0 : IntOf(*row, "valueInt", 0);
}

float FloatConst(const DataSet& data, int id) {
    const auto* row = data.Find("ConstDataTable", id);
    return row == nullptr ? 0.0f : static_cast<float>(NumberOf(*row, "valueFloat"));
}

// Index() has to come last, since it reads the stories, levels and carvings as well as the ids of
// the first and the unlocking story.
Rules ReadRules(const DataSet& data) {
    Rules rules;
    for (const auto& row : data.Rows("StoryTable")) {
        rules.stories.push_back(StoryRow{IntOf(row, "id"), IntOf(row, "seasonType"), IntOf(row, "level"),
                                         BoolOf(row, "isMain"), BoolOf(row, "isNecessary"), IntOf(row, "basicWeight"),
                                         IntOf(row, "type"), IntOf(row, "typeWeight"), IntOf(row, "extra"),
                                         IntOf(row, "extraWeight"), IntOf(row, "season"), IntOf(row, "daynight"),
                                         IntOf(row, "surroundingWeight")});
    }
    for (const auto& row : data.Rows("LevelTable")) {
        rules.levels.push_back(LevelRow{IntOf(row, "season"), IntOf(row, "level"), IntOf(row, "mainCondition"),
                                        IntOf(row, "basicWeight"), IntOf(row, "extCondition"),
                                        IntOf(row, "bonusWeight"), IntOf(row, "makeTime"), IntOf(row, "waitTime")});
    }
    // The calendar: rows by id, turned so that the year's first slot (constant 1013) leads.
    std::vector<std::pair<int, Slot>> slots;
    for (const auto& row : data.Rows("EnvTable")) {
        slots.push_back(
            {IntOf(row, "id"), Slot{IntOf(row, "duration", 0), IntOf(row, "seasonType"), IntOf(row, "timeType")}});
    }
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto start = std::find_if(slots.begin(), slots.end(),
                                    [&](const auto& slot) { return slot.first == IntConst(data, 1013); });
    // Ids 1, 2, 3, 4 with a start of 3 become 3, 4, 1, 2. If no slot has the starting id, the
    // order by id stays.
    if (start != slots.end()) {
        std::rotate(slots.begin(), start, slots.end());
    }
    for (const auto& slot : slots) {
        rules.calendar.push_back(slot.second);
    }
    for (const auto& row : data.Rows("WoodCarvingTable")) {
        rules.carvings.push_back(
            Carving{IntOf(row, "id"), IntOf(row, "season"), IntOf(row, "type"), IntOf(row, "level")});
    }
    for (const auto& row : data.Rows("ItemTable")) {
        // The type is kept for every item, because PickStory looks it up, while only the items on
        // offer go into bagItems.
        rules.itemTypes[IntOf(row, "id")] = IntOf(row, "type");
        if (IntOf(row, "type") != -1 && !BoolOf(row, "isUseful")) {
            rules.bagItems.push_back(IntOf(row, "id"));
        }
    }
    if (const auto* season2 = data.Find("SeasonTable", 2)) {
        rules.unlockSeason2 = IntOf(*season2, "unlockCondition");
    }
    rules.firstStory = IntConst(data, 1017);
    rules.forcedChance = IntConst(data, 1001);
    rules.luckChance = IntConst(data, 1009);
    rules.firstCarving = IntConst(data, 1020);
    // Whole-number division: 48 gives 2, and the remainder is dropped. Anything below 24 gives 0,
    // which holds the calendar at its first slot.
    rules.hoursPerSecond = IntConst(data, 1005) / 24;
    rules.newFactor = FloatConst(data, 1002);
    rules.newFactorItem = FloatConst(data, 1007);
    rules.oldFactor2 = FloatConst(data, 1003);
    rules.oldFactor1 = FloatConst(data, 1203);
    rules.luckyFactor = FloatConst(data, 1008);
    rules.scentBonus1 = FloatConst(data, 1004);
    rules.scentBonus2 = FloatConst(data, 1204);
    rules.Index();
    return rules;
}

// One player's game: the album, the two levels and the game clock.
class Game {
public:
    // The game keeps a reference, so the rules must outlive it, and they must be indexed already
    // because heardAt_ takes its size from storiesAt. The seed decides the whole course of the
    // game.
    Game(const Rules& rules, unsigned seed)
        : rules_(rules), random_(seed), heard_(rules.stories.size(), 0), heardAt_(rules.storiesAt.size(), 0) {}

    // Orders carvings until both albums are full; false when the order limit
    // came first or an order found nothing to bring.
    bool Play(std::string& trouble) {
        // A new player hears the first story before any order.
        if (rules_.firstIndex < 0) {
            trouble = "the first story " + std::to_string(rules_.firstStory) + " (constant 1017) is missing";
            return false;
        }
        // Goes through Hear like any other story, so it counts for the album and for the first
        // level's condition.
        Hear(rules_.firstIndex);
        for (int order = 0; order < kMaxOrders; ++order) {
            int open[2] = {0, 0};
            int opened = 0;
            for (int season = 1; season <= 2; ++season) {
                // A full season takes no more orders, so from then on all orders go to the other
                // one, if it is open.
                if (SeasonOpen(season) && !Complete(season)) {
                    open[opened++] = season;
                }
            }
            // No season can take an order. That is a success only if both are full; if season 2
            // never opened, the game fails with no trouble text, and its unheard stories are what
            // gets reported.
            if (opened == 0) {
                return Complete(1) && Complete(2);
            }
            if (!Order(open[Draw(opened)], order == 0, trouble)) {
                return false;
            }
        }
        return false;
    }

    bool Heard(std::size_t index) const { return heard_[index] > 0; }

private:
    // Gives 0 to n - 1, and 0 for an empty range, so a weight sum of 0 does not divide by zero.
    // The remainder is taken directly because mt19937 gives the same numbers everywhere, while the
    // standard distributions may differ between libraries.
    int Draw(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }

    int& LevelIn(int season) { return season == 1 ? level1_ : level2_; }

    bool SeasonOpen(int season) const {
        return season == 1 || (rules_.unlockIndex >= 0 && Heard(static_cast<std::size_t>(rules_.unlockIndex)));
    }

    // A season without stories counts as complete.
    bool Complete(int season) const { return heardIn_[season] == rules_.StoriesOf(season); }

    int HeardAt(int level, int season) const {
        return rules_.Known(season, level) ? heardAt_[rules_.Key(season, level)] : 0;
    }

    int HeardUpTo(int level, int season) const {
        int count = 0;
        for (int at = 0; at <= level && at < rules_.stride; ++at) {
            count += HeardAt(at, season);
        }
        return count;
    }

    // With withMain the answer decides whether the level rises, without it whether the main story
    // is due. Asking for the main story in the second case would make it wait for itself.
    bool AllNecessary(bool withMain, int season) {
        const int level = LevelIn(season);
        for (int at = 1; at <= level; ++at) {
            for (const std::size_t i : rules_.StoriesAt(at, season)) {
                const auto& story = rules_.stories[i];
                if ((story.isNecessary || (withMain && story.isMain)) && !Heard(i)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Compares numbers of stories, not a percentage: a mainCondition of 8 holds from the eighth
    // story heard at this level and below. Without a level row it does not hold.
    bool CompletePercent(int season) {
        const LevelRow* row = rules_.LevelOf(LevelIn(season), season);
        return row != nullptr && HeardUpTo(LevelIn(season), season) >= row->mainCondition;
    }

    // A visitor's story has been played: into the album, and the level rises when its condition holds.
    void Hear(int index) {
        const auto& heardStory = rules_.stories[static_cast<std::size_t>(index)];
        // Only the first hearing counts. Counting repeats would push heardIn_ past the season's
        // total, and the equality in Complete would no longer hold.
        if (heard_[static_cast<std::size_t>(index)]++ == 0 && rules_.Known(heardStory.seasonType, heardStory.level)) {
            ++heardAt_[rules_.Key(heardStory.seasonType, heardStory.level)];
            ++heardIn_[heardStory.seasonType];
        }
        // The season comes from the id here but from seasonType in the counts above. The two agree
        // as long as the id rule in CheckProgress holds.
        const int season = rules_.stories[static_cast<std::size_t>(index)].id < 1000 ? 1 : 2;
        if (AllNecessary(true, season) && CompletePercent(season)) {
            LevelIn(season) = std::min(LevelIn(season) + 1, rules_.MaxLevel(season));
        }
        // Has to follow the counting above, since SeasonOpen asks whether the unlocking story was
        // heard. The test for 0 keeps later season 1 stories from setting season 2 back to level
        // 1.
        if (season == 1 && level2_ == 0 && SeasonOpen(2)) {
            level2_ = 1;  // the house and the carving screen open season 2
        }
    }

    // Every offered id has the same chance. Callers take a negative result to mean that nothing is
    // on offer.
    int PickFrom(const std::vector<std::vector<int>>& offers, int season, int level) {
        if (!rules_.Known(season, level)) {
            return -1;
        }
        const auto& offered = offers[rules_.Key(season, level)];
        return offered.empty() ? -1 : offered[static_cast<std::size_t>(Draw(static_cast<int>(offered.size())))];
    }

    // One carving order: blank, scent and perhaps an item are drawn, then a level row, then a
    // story from it. All draws share one random sequence, so adding or moving one changes the rest
    // of every simulated game.
    bool Order(int season, bool firstCarving, std::string& trouble) {
        const int level = LevelIn(season);
        const int blank = PickFrom(rules_.blanksAt, season, level);
        const int scent = PickFrom(rules_.scentsAt, season, level);
        if (blank < 0 || scent < 0) {
            trouble = "season " + std::to_string(season) + " level " + std::to_string(level) +
                      " offers no blank or no scent";
            return false;
        }
        int item = -1;
        if (!rules_.bagItems.empty() && Draw(kItemOneIn) == 0) {
            item = rules_.bagItems[static_cast<std::size_t>(Draw(static_cast<int>(rules_.bagItems.size())))];
        }

        const LevelRow* row = PickLevel(season, scent, item);
        if (row == nullptr) {
            trouble = "the level table is empty";
            return false;
        }
        const int story = PickStory(season, *row, blank, item);
        if (story < 0) {
            trouble = "season " + std::to_string(season) + " level " + std::to_string(level) + " level row " +
                      std::to_string(row->level) + " found no story to bring";
            return false;
        }
        // The first carving replaces both times with constant 1020: a value of 30 keeps the Tarrow
        // away for 60 seconds. PickStory adds the row's times to the clock itself, so the clock
        // may move only after the pick, or the absence would count twice.
        const std::int64_t away = firstCarving ? 2 * rules_.firstCarving : row->makeTime + row->waitTime;
        clock_ += away;
        Hear(story);
        clock_ += Draw(static_cast<int>(kMaxIdle));
        return true;
    }

    // Draws a level row of the season, weighted by how much of its level is still unheard. Factor
    // a applies to the unheard share, d to the heard share.
    const LevelRow* PickLevel(int season, int scent, int item) {
        const int level = LevelIn(season);
        const float a = item == 30001 || item == 20001 ? rules_.newFactorItem : rules_.newFactor;
        float d = rules_.oldFactor2;
        // The luck draw happens only with item 30001. At level 1 its result is replaced by the
        // lucky factor just below.
        if (item == 30001 && Draw(1000) < rules_.luckChance) {
            d = rules_.luckyFactor;
        }
        if (level == 1) {
            d = rules_.luckyFactor;
        }
        const auto& rows = rules_.rowsOf[static_cast<std::size_t>(season)];
        sums_.clear();
        int sum = 0;
        for (const LevelRow* rowOfSeason : rows) {
            const LevelRow& row = *rowOfSeason;
            const int heard = HeardAt(row.level, season);
            const int all = static_cast<int>(rules_.StoriesAt(row.level, season).size());
            // The share of the level's stories already heard: 3 of 4 gives 0.75. A level without
            // stories gets a large divisor instead of 0, and its share is 0.
            const float f = static_cast<float>(heard) / static_cast<float>(all == 0 ? 999999 : all);
            float e = 1.0f;
            if (scent == level + 200 && row.level == level) {
                e = season == 1 ? rules_.scentBonus1 : rules_.scentBonus2;
            }
            const int rowWeight = scent < row.extCondition ? row.basicWeight : row.bonusWeight;
            const float w = static_cast<float>(row.level > level ? 0 : rowWeight);
            // With f = 0.75, w = 100, d = 0.5, a = 2 and e = 1 this is 37.5 + 50 = 87.5, cut to
            // 87. Rows above the player's level have w = 0 and repeat the sum before them.
            sum += static_cast<int>(e * (d * f * w + (1.0f - f) * w * a));
            sums_.push_back(sum);
        }
        const int x = Draw(sum);
        // With running sums 40, 40, 100, a draw of 39 takes the first row and 40 takes the third,
        // so a row of weight 0 is passed over. The bound on i treats the position as level - 1,
        // which relies on the levels running 1, 2, 3 in table order.
        for (std::size_t i = 0; i < sums_.size() && static_cast<int>(i) <= level - 1; ++i) {
            if (x < sums_[i]) {
                return rows[i];
            }
        }
        // Reached when no sum is above the draw, for example when all weights are 0. The first row
        // of the whole table is then used.
        return rules_.levels.empty() ? nullptr : &rules_.levels.front();
    }

    // Tries three ways in turn: the main story if it is due, then a necessary visitor by a chance
    // draw, then a weighted draw among the visitors. Returns a position in stories, or -1 if there
    // is nothing to bring.
    int PickStory(int season, const LevelRow& row, int blank, int item) {
        const int level = LevelIn(season);
        // The main story belongs to the player's level, not to the drawn row. It is returned even
        // if already heard, and a level without one gives -1, which ends the game.
        if (AllNecessary(false, season) && CompletePercent(season)) {
            for (const std::size_t i : rules_.StoriesAt(level, season)) {
                if (rules_.stories[i].isMain) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        }
        auto& candidates = candidates_;
        candidates.clear();
        for (const std::size_t i : rules_.StoriesAt(row.level, season)) {
            if (!rules_.stories[i].isMain) {
                candidates.push_back(i);
            }
        }
        // The condition can hold here only while a necessary story is still unheard, since
        // otherwise the main story would have been due. Each such candidate has its own draw, in
        // table order, and if none succeeds the weighted draw follows.
        if (CompletePercent(season)) {
            for (const std::size_t i : candidates) {
                if (rules_.stories[i].isNecessary && !Heard(i) && Draw(1000) <= rules_.forcedChance) {
                    return static_cast<int>(i);
                }
            }
        }

        // Two multipliers for the weights below: fresh for visitors not heard yet, known for those
        // already heard.
        float fresh = rules_.newFactor;
        float known = season == 1 ? rules_.oldFactor1 : rules_.oldFactor2;
        bool sure = false;
        const auto type = rules_.itemTypes.find(item);
        // No item, or one without a table row, counts as type 0 and leaves both factors alone.
        const int itemType = item == -1 || type == rules_.itemTypes.end() ? 0 : type->second;
        if (itemType == 2) {
            fresh = rules_.newFactorItem;
        } else if (itemType == 3) {
            // Luck changes one factor or the other, not both: a lucky draw replaces the factor for
            // heard stories, an unlucky one the factor for new stories.
            if (Draw(1000) < rules_.luckChance) {
                known = rules_.luckyFactor;
            } else {
                fresh = rules_.newFactorItem;
            }
        } else if (itemType == 5) {
            sure = true;
            fresh = 1.0f;
            known = 0.0f;
        }
        // The test for a known factor above 0 keeps the lucky factor from undoing the 0 that the
        // sure item has just set.
        if (season == 1 && row.level == 1 && known > 0.0f) {
            known = rules_.luckyFactor;
        }
        if (sure) {
            // The sure item's rules for a full album never apply here: a full
            // season takes no more orders in this simulation.
            candidates.clear();
            // The sure item ignores the drawn row: its candidates are all visitors of the season
            // up to the player's level.
            for (std::size_t i = 0; i < rules_.stories.size(); ++i) {
                const auto& story = rules_.stories[i];
                if (story.level <= level && !story.isMain && story.seasonType == season) {
                    candidates.push_back(i);
                }
            }
        }
        if (candidates.empty()) {
            return -1;
        }

        // Season and time of day are those of the moment when the work and waiting times are over,
        // not of the moment of the order.
        const auto [calendarSeason, timeOfDay] = rules_.CalendarAt(clock_ + row.makeTime + row.waitTime);
        auto& sums = sums_;
        sums.clear();
        int sum = 0;
        for (const std::size_t i : candidates) {
            const auto& story = rules_.stories[i];
            // The bonuses add up before the factor is applied: a basic weight of 100, a fitting
            // season worth 50 and the favoured blank worth 30 make 180, and a factor of 2 turns
            // that into 360.
            int w = story.basicWeight;
            if ((story.season == -1 || story.season == calendarSeason) &&
                (story.daynight == -1 || story.daynight == timeOfDay)) {
                w += story.surroundingWeight;
            }
            if (story.type == blank) {
                w += story.typeWeight;
            }
            if (item == 30001 || item == story.extra) {
                w += story.extraWeight;
            }
            const float r = Heard(i) ? known : fresh;
            int weight = static_cast<int>(r * static_cast<float>(sure ? w + 50 : w));
            // Keeps a visitor with a basic weight in the draw when the factor cuts it to 0: 10
            // times 0.05 is 0.5, which becomes 0 and then 1. This also holds with the sure item,
            // whose factor for heard stories is 0.
            if (weight == 0 && story.basicWeight != 0) {
                weight = 1;
            }
            sum += weight;
            sums.push_back(sum);
        }
        const int x = Draw(sum);
        for (std::size_t k = 0; k < sums.size(); ++k) {
            // The first running sum above the draw wins, so a candidate of weight 0 is skipped. If
            // all weights are 0 no sum is above it, and the first candidate is taken.
            if (sums[k] > x) {
                return static_cast<int>(candidates[k]);
            }
        }
        return static_cast<int>(candidates.front());
    }

    const Rules& rules_;
    std::mt19937 random_;
    std::vector<int> heard_;  // by story row: how often its story was played
    std::vector<int> heardAt_;  // by season and level (Rules::Key): stories heard
    int heardIn_[3] = {0, 0, 0};  // by season
    // Reused by every pick.
    std::vector<int> sums_;
    std::vector<std::size_t> candidates_;
    int level1_ = 1;
    int level2_ = 0;  // 0 while season 2 is locked
    std::int64_t clock_ = 0;  // game-clock seconds since the game's start
};

}  // namespace

// Plays kGames games on one shared set of rules and adds up what went wrong. Troubles that ended a
// game come first in the result, then the stories that failed games did not reach.
Problems CheckStoryPicks(const DataSet& data) {
    Problems problems;
    const Rules rules = ReadRules(data);
    if (rules.stories.empty() || rules.levels.empty()) {
        return problems;  // the other checks name what is missing
    }
    std::vector<int> missing(rules.stories.size(), 0);
    // Keyed by the text, so games that ended for the same reason share one line with a count.
    std::map<std::string, int> troubles;
    for (int seed = 1; seed <= kGames; ++seed) {
        Game game(rules, static_cast<unsigned>(seed));
        std::string trouble;
        // A game that fills both albums adds nothing to the counts, so the missing numbers come
        // from failed games alone.
        if (game.Play(trouble)) {
            continue;
        }
        if (!trouble.empty()) {
            ++troubles[trouble];
        }
        // A game cut short by trouble also counts the stories it had no time to reach, so one
        // trouble can bring many story lines with it. The trouble is the one to look at first.
        for (std::size_t i = 0; i < rules.stories.size(); ++i) {
            missing[i] += game.Heard(i) ? 0 : 1;
        }
    }
    for (const auto& [trouble, games] : troubles) {
        problems.push_back("story picks: in " + std::to_string(games) + " of " + std::to_string(kGames) +
                           " simulated games " + trouble);
    }
    for (std::size_t i = 0; i < rules.stories.size(); ++i) {
        if (missing[i] > 0) {
            const auto& story = rules.stories[i];
            problems.push_back("StoryTable.json row id " + std::to_string(story.id) + ": never heard in " +
                               std::to_string(missing[i]) + " of " + std::to_string(kGames) +
                               " simulated games (season " + std::to_string(story.seasonType) + " level " +
                               std::to_string(story.level) + "), the level and story picks no longer bring it after " +
                               std::to_string(kMaxOrders) + " orders");
        }
    }
    return problems;
}

}  // namespace assets_check
