/*
 * Picks a merchant line in three steps: filter the rows by type, level and calendar, draw one,
 * then fetch its text by id. Candidates takes the calendar as an argument, so its result depends
 * only on that input and the table.
 */
#include "core/tables/models/VendorTalkModel.h"

#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"

namespace {
bool Matches(int condition, int value) { return condition == -1 || condition == value; }
}  // namespace

std::vector<const VendorTalk*> VendorTalkModel::Candidates(int type, int level, const CalendarState& calendar) const {
    std::vector<const VendorTalk*> kept;
    for (const auto& row : Rows()) {
        if (row.type == type && Matches(row.VendorLevel, level) && Matches(row.seasonCond, calendar.season) &&
            Matches(row.daynightCond, calendar.timeOfDay) && Matches(row.weatherCond, calendar.weather)) {
            // Points into the table's own rows, so the result must not outlive them.
            kept.push_back(&row);
        }
    }
    return kept;
}

std::string VendorTalkModel::GetRandContent(int type, int level) const {
    const auto kept = Candidates(type, level, GameStateHooks::Calendar());
    // Must precede the draw, since an empty list has no element to index.
    if (kept.empty()) {
        engine::LogSink::Write(engine::LogSeverity::Error, "VendorTalk has no line of type " + std::to_string(type) +
                                                               " for merchant level " + std::to_string(level));
        return {};
    }
    const int pick = RandomDraw::Range(0, static_cast<int>(kept.size()));
    return DocModel::Instance().GetDocFastById(kept[static_cast<std::size_t>(pick)]->content);
}
