#pragma once
// The idle and relax animations of the characters, and their weighted picks.
#include <cstdint>
#include <string>

#include "core/tables/TableModel.h"
#include "core/tables/rows/CharAnimate.h"

struct WorldState;

class CharAnimateModel : public TableModel<CharAnimateModel, CharAnimateTable> {
public:
    const CharAnimate* GetCharAnimateById(int id) const { return FindById(id); }

    // Picks among the character's first idles (pos -1) or the rows of that
    // position; hands back the pick's trigger and returns its position. When
    // nothing can be picked: logs "unreachable ", leaves trigger and returns 1.
    int GetRandomIdle(int charId, int status, int pos, std::string& trigger) const;
    int GetRandomIdle(int charId, int status, int pos, std::string& trigger, const WorldState& state) const;
    // Relax rows (not first) of the position, any character; "" when none.
    std::string GetRandomRelax(int status, int position) const;
    std::string GetRandomRelax(int status, int position, const WorldState& state) const;
    // The first row with isFirst set at the position; null when none.
    const CharAnimate* GetIdle(int position) const;

    // The state factor: state1..state4 for statuses 0..3, 1 for any other.
    static float StateFactor(const CharAnimate& row, int status);

private:
    friend class TableModel<CharAnimateModel, CharAnimateTable>;
    CharAnimateModel() = default;
};
