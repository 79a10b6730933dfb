#pragma once
// The old man's voice-over lines.
#include <string>
#include <vector>

#include "core/tables/GameStateHooks.h"
#include "core/tables/TableModel.h"
#include "core/tables/rows/Voiceover.h"

// What a line's conditions are compared with.
struct VoiceoverSituation {
    CalendarState calendar;
    int oldMan = 1;  // the old man's state plus one
    // 1 when wood can be cut, plus 4 with the merchant or 2 with an animal in
    // the backyard: 0 to 5, compared as a whole.
    int extra = 0;
};

class VoiceoverModel : public TableModel<VoiceoverModel, VoiceoverTable> {
public:
    const Voiceover* GetVoiceoverById(int id) const { return FindById(id); }

    // One line of that type (1 place line, 2 global line) for the place
    // (1 front yard, 2 house, 3 backyard), drawn uniformly among the rows
    // whose conditions match the game's current situation. The empty text,
    // after an error line, when none does.
    std::string GetRandomVoice(int type, int curScene) const;

    static VoiceoverSituation CurrentSituation();
    std::vector<const Voiceover*> Candidates(int type, int curScene, const VoiceoverSituation& situation) const;

private:
    friend class TableModel<VoiceoverModel, VoiceoverTable>;
    VoiceoverModel() = default;
};
