/*
 * Picks a voice-over line by reading the game state, filtering the rows against it, drawing one
 * and fetching its text. CurrentSituation reads the hooks once per pick, so each row is judged
 * against the same values, and Candidates itself reads no game state.
 */
#include "core/tables/models/VoiceoverModel.h"

#include "core/tables/DocModel.h"
#include "core/tables/RandomDraw.h"

namespace {
bool Matches(int condition, int value) { return condition == -1 || condition == value; }
}  // namespace

VoiceoverSituation VoiceoverModel::CurrentSituation() {
    VoiceoverSituation situation;
    situation.calendar = GameStateHooks::Calendar();
    // Shifted by one so that state 0 compares as 1 in oldCond.
    situation.oldMan = GameStateHooks::OldManState() + 1;
    situation.extra = GameStateHooks::CanClickTimes() > 0 ? 1 : 0;
    const BackyardVisitor visitor = GameStateHooks::Visitor();
    // Added to the wood value: wood plus a type 1 visitor gives 1 + 4 = 5, another visitor without
    // wood gives 2.
    if (visitor.exsit == 1) situation.extra += visitor.type == 1 ? 4 : 2;
    return situation;
}

std::vector<const Voiceover*> VoiceoverModel::Candidates(int type, int curScene,
                                                         const VoiceoverSituation& situation) const {
    std::vector<const Voiceover*> kept;
    for (const auto& row : Rows()) {
        // The extra value is tested for equality, not by parts: a row asking for 4 is rejected
        // when the situation is 5.
        if (row.type == type && Matches(row.sceneCond, curScene) && Matches(row.extraCond, situation.extra) &&
            Matches(row.seasonCond, situation.calendar.season) &&
            Matches(row.daynightCond, situation.calendar.timeOfDay) &&
            Matches(row.weatherCond, situation.calendar.weather) && Matches(row.oldCond, situation.oldMan)) {
            kept.push_back(&row);
        }
    }
    return kept;
}

std::string VoiceoverModel::GetRandomVoice(int type, int curScene) const {
    const auto kept = Candidates(type, curScene, CurrentSituation());
    if (kept.empty()) {
        engine::LogSink::Write(engine::LogSeverity::Error, "Voiceover has no line of type " + std::to_string(type) +
                                                               " for place " + std::to_string(curScene));
        return {};
    }
    const int pick = RandomDraw::Range(0, static_cast<int>(kept.size()));
    return DocModel::Instance().GetDocFastById(kept[static_cast<std::size_t>(pick)]->desc);
}
