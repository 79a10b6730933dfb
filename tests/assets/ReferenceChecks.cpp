/*
 * Finds ids in one table that point to no row in another. Plain links are kept as data, a list of
 * source table, column and target table that a single loop works through. Links that need more
 * than a lookup have their own passes after it: a heading id with an offset, a carving that must
 * also be of the right type, and letters that must be named by some story. All passes append to
 * the same list and none of them stops the others.
 */
#include "assets/AssetChecks.h"

#include <set>

namespace assets_check {

namespace {

// Duplicate ids collapse in the set, so they go unnoticed here. A table without rows gives an
// empty set, and every id that points to it is then reported.
std::set<int> IdsOf(const DataSet& data, const std::string& table) {
    std::set<int> ids;
    for (const auto& row : data.Rows(table)) {
        ids.insert(IntOf(row, "id"));
    }
    return ids;
}

// The rules are filled by position, so the order of these fields must match the entries in
// CheckReferences.
struct RefRule {
    std::string table;
    std::string column;
    std::string target;  // table whose ids the column names
    bool noneAllowed;    // -1 means "none"
};

}  // namespace

Problems CheckReferences(const DataSet& data) {
    Problems problems;
    // Read on its own because the headings pass after the rule loop needs these ids too.
    const auto docs = IdsOf(data, "DocTable");

    // A new plain link needs just one more entry here. A column with two targets has two entries,
    // each tested separately, so one wrong id can be reported twice.
    const std::vector<RefRule> rules{
        {"WoodCarvingTable", "name", "DocTable", false},   {"WoodCarvingTable", "desc", "DocTable", false},
        {"WoodCarvingTable", "icon", "TexIconTable", false}, {"StoryTable", "name", "DocTable", false},
        {"StoryTable", "desc", "DocTable", false},         {"StoryTable", "guestName", "DocTable", false},
        // The album page shows the story's desc as a picture, so it names an icon row too.
        {"StoryTable", "desc", "TexIconTable", false},     {"StoryTable", "icon", "TexIconTable", false},
        {"StoryTable", "iconBig", "TexIconTable", false},  {"StoryTable", "headIcon", "TexIconTable", false},
        {"StoryTable", "ending1", "StoryMailTable", true}, {"StoryTable", "ending2", "StoryMailTable", true},
        {"StoryTable", "extra", "ItemTable", true},        {"SeasonTable", "name", "DocTable", false},
        {"SeasonTable", "unlockCondition", "StoryTable", false}, {"ItemTable", "name", "DocTable", false},
        {"ItemTable", "desc", "DocTable", false},          {"ItemTable", "icon", "TexIconTable", false},
        {"GoodsItemTable", "itemid", "ItemTable", false},  {"GoodsItemTable", "name", "DocTable", false},
        {"GoodsItemTable", "desc", "DocTable", false},     {"GoodsItemTable", "icon", "TexIconTable", false},
        {"VendorTalkTable", "content", "DocTable", false}, {"VoiceoverTable", "desc", "DocTable", false},
        {"StoryMailTable", "title", "DocTable", false},    {"StoryMailTable", "content", "DocTable", false},
        {"StoryMailTable", "name", "DocTable", false},     {"StoryMailTable", "icon", "TexIconTable", false},
        {"IAPTable", "pay_name", "DocTable", false},       {"IAPTable", "desc", "DocTable", false},
        {"IAPTable", "price", "DocTable", false},          {"IAPTable", "icon", "TexIconTable", false},
        {"StaffTable", "name", "DocTable", false},         {"StaffTable", "word", "DocTable", true},
    };
    // Ids are gathered once per target table. DocTable is the target of many rules and would
    // otherwise be read again for each of them.
    std::map<std::string, std::set<int>> targets;
    for (const auto& rule : rules) {
        if (!targets.contains(rule.target)) {
            targets[rule.target] = IdsOf(data, rule.target);
        }
        for (const auto& row : data.Rows(rule.table)) {
            const int id = IntOf(row, rule.column);
            // Where none is not allowed, -1 goes on to the lookup like any other id and is
            // reported unless a row has that id.
            if (rule.noneAllowed && id == -1) {
                continue;
            }
            if (!targets[rule.target].contains(id)) {
                problems.push_back(RowLabel(rule.table, row) + " column '" + rule.column + "': " + rule.target +
                                   " has no row " + std::to_string(id));
            }
        }
    }

    // Credits headings are the text title + 1000.
    for (const auto& row : data.Rows("StaffTable")) {
        // A title of 5 needs the text row 1005.
        const int heading = IntOf(row, "title") + 1000;
        if (!docs.contains(heading)) {
            problems.push_back(RowLabel("StaffTable", row) + " column 'title': heading text " +
                               std::to_string(heading) + " missing from DocTable");
        }
    }

    // A story favours a blank (type 1 row) of its own season, or none.
    for (const auto& row : data.Rows("StoryTable")) {
        const int blank = IntOf(row, "type");
        if (blank == -1) {
            continue;
        }
        // In StoryTable the column 'type' holds the id of a carving, while in WoodCarvingTable it
        // holds the kind. The row has to exist and be a blank, so an existing scent is reported as
        // well, which a plain rule could not do.
        const auto* carving = data.Find("WoodCarvingTable", blank);
        if (carving == nullptr || IntOf(*carving, "type") != 1) {
            problems.push_back(RowLabel("StoryTable", row) + " column 'type': no blank (WoodCarving type 1) " +
                               std::to_string(blank));
        }
    }

    // Every letter is reachable: some story names it as an ending.
    std::set<int> endings;
    // This check runs backwards, from the target to its sources. The -1 of a story without an
    // ending also lands in the set, which makes no difference to letters with ordinary ids.
    for (const auto& row : data.Rows("StoryTable")) {
        endings.insert(IntOf(row, "ending1"));
        endings.insert(IntOf(row, "ending2"));
    }
    for (const auto& row : data.Rows("StoryMailTable")) {
        if (!endings.contains(IntOf(row, "id"))) {
            problems.push_back(RowLabel("StoryMailTable", row) + ": no story names this letter as an ending");
        }
    }
    return problems;
}

}  // namespace assets_check
