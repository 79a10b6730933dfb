/*
 * Confirms that rows which are looked up by a fixed number exist in their tables. Texts,
 * constants, icons, seasons and a few single rows need only be present, and Require reports the
 * ones that are not. Four items must also have a certain type and usable flag, and each inner
 * purchase id must occur exactly once. Changing a number here and not where it is used makes the
 * check pass or fail for the wrong row.
 */
#include "assets/AssetChecks.h"

namespace assets_check {

namespace {

// Both ends are included: Range(11, 17) gives seven ids. A from above to gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Texts the screens, boxes and toasts ask for by number.
std::vector<int> RequiredTexts() {
    // Ids that stand alone are listed here, runs of neighbours are appended below. An id listed
    // twice would merely be reported twice when its row is missing.
    std::vector<int> ids{1,    2,    3,    4,    7,    31,   32,   33,   51,   52,   66,   67,   68,
                         71,   72,   74,   75,   76,   77,   78,   79,   80,   82,   83,   84,   85,
                         86,   87,   100,  111,  112,  135,  351,  404,  406,  407,  412,  603,  702,
                         751,  851,  852,  853,  867,  868,  869,  870,  871,  877,  878,  879,  880,
                         881,  889,  915,  917,  923,  1308, 1312, 1503, 1505, 1506, 1507,
                         301008, 401004, 402004};
    for (const auto& range : {Range(11, 17), Range(101, 108), Range(125, 130), Range(551, 556), Range(561, 563),
                              Range(566, 571), Range(606, 614), Range(882, 885), Range(1202, 1207),
                              Range(1301, 1307), Range(403001, 403003)}) {
        ids.insert(ids.end(), range.begin(), range.end());
    }
    return ids;
}

// Tuning constants the rules read by number.
const std::vector<int>& RequiredConstants() {
    static const std::vector<int> ids{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1013,
                                      1014, 1017, 1019, 1020, 1028, 1029, 1033, 1037, 1038, 1039, 1040,
                                      1041, 1042, 1043, 1044, 1045, 1046, 1047, 1049, 1051, 1052, 1054,
                                      1056, 1057, 1059, 1060, 1203, 1204};
    return ids;
}

// Tests presence only; the contents of the row are not looked at. The reason in why ends up in
// brackets behind the message.
void Require(const DataSet& data, const std::string& table, int id, const std::string& why, Problems& problems) {
    if (data.Find(table, id) == nullptr) {
        problems.push_back(table + ".json: row " + std::to_string(id) + " missing (" + why + ")");
    }
}

}  // namespace

Problems CheckFixedIds(const DataSet& data) {
    Problems problems;
    for (int id : RequiredTexts()) {
        Require(data, "DocTable", id, "a screen shows this text", problems);
    }
    for (int id : RequiredConstants()) {
        Require(data, "ConstDataTable", id, "a rule reads this constant", problems);
    }
    for (int id : {50014, 101, 102, 103, 104, 111, 112, 113, 202}) {
        Require(data, "TexIconTable", id, "a screen shows this icon", problems);
    }
    for (int id : {1, 2}) {
        Require(data, "SeasonTable", id, "story season", problems);
    }
    Require(data, "AdsTable", 1001, "wood advertisement", problems);
    Require(data, "WoodRewardTable", 1001, "wood of the first wood advertisement", problems);
    Require(data, "EnvResTable", 10000, "fallback place row", problems);

    // The numbers and the flag are compared with the row, while role only explains the message.
    struct ItemRule {
        int id;
        int type;  // -1: any kind but the hidden one
        bool usable;
        const char* role;
    };
    for (const auto& rule : {ItemRule{20001, 2, false, "favours new visitors in the level pick"},
                             ItemRule{30001, 3, false, "lucky item of the level and story picks"},
                             ItemRule{40001, -1, true, "time-skip item the tutorial points at"},
                             ItemRule{50001, 5, false, "sure item the carving screen confirms"}}) {
        const auto* row = data.Find("ItemTable", rule.id);
        if (row == nullptr) {
            problems.push_back("ItemTable.json: row " + std::to_string(rule.id) + " missing (" + rule.role + ")");
            // The tests below dereference row, so a missing item has to be skipped here.
            continue;
        }
        if (rule.type != -1 && IntOf(*row, "type") != rule.type) {
            problems.push_back(RowLabel("ItemTable", *row) + " column 'type': must be " + std::to_string(rule.type) +
                               " (" + rule.role + ")");
        }
        // Applies to all four items. With a rule type of -1 it is the only test of the type; an
        // item 20001 of type -1 fails this test and the one above, and gets two messages.
        if (IntOf(*row, "type") == -1) {
            problems.push_back(RowLabel("ItemTable", *row) + " column 'type': -1 hides it from the bag");
        }
        if (BoolOf(*row, "isUseful") != rule.usable) {
            problems.push_back(RowLabel("ItemTable", *row) + " column 'isUseful': must be " +
                               (rule.usable ? "true" : "false") + " (" + rule.role + ")");
        }
    }

    // Counting instead of looking up the first match catches both faults: an inner id in no row
    // gives 0, one in two rows gives 2, and both are reported.
    for (int inner = 1001; inner <= 1006; ++inner) {
        int count = 0;
        for (const auto& row : data.Rows("IAPTable")) {
            count += IntOf(row, "innerId") == inner ? 1 : 0;
        }
        if (count != 1) {
            problems.push_back("IAPTable.json: inner id " + std::to_string(inner) + " must stand in exactly one row, found " +
                               std::to_string(count));
        }
    }
    return problems;
}

}  // namespace assets_check
