#pragma once

#include "assets/DataSet.h"

#include <filesystem>

namespace assets_check {

// Each check returns one readable line per fault: which file, which row, which column, what is missing.
Problems CheckFormat(const DataSet& data);          // columns, types, duplicate ids
Problems CheckReferences(const DataSet& data);      // text, icon, letter, item, story and level references
Problems CheckFixedIds(const DataSet& data);        // ids the game code asks for by number
Problems CheckCalendar(const DataSet& data);        // the 672-hour year and the place rows
Problems CheckProgress(const DataSet& data);        // levels, main stories, seasons, first carving
Problems CheckStoryPicks(const DataSet& data);      // simulated games: every story of both seasons can be heard
Problems CheckDialogues(const DataSet& data);       // three files per story and their graphs
Problems CheckLines(const DataSet& data);           // merchant, voice-over, animation and cut-scene picks
Problems CheckTexts(const DataSet& data);           // three languages per text, matching placeholders
// Scene, audio, timeline and picture names, checked only for the asset folders that exist.
Problems CheckResourceNames(const DataSet& data, const std::filesystem::path& assetsRoot);

Problems RunAllChecks(const DataSet& data);

}  // namespace assets_check
