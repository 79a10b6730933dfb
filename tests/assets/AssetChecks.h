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
// Scene names are looked for in scenesDir (the generated scenes), else under assetsRoot/Scenes.
Problems CheckResourceNames(const DataSet& data, const std::filesystem::path& assetsRoot);
Problems CheckResourceNames(const DataSet& data, const std::filesystem::path& assetsRoot,
                            const std::filesystem::path& scenesDir);
// The place scenes (one camera each, the objects and tappable kinds the game
// finds by name), the animator controllers (every trigger of the character
// table, no exit time below 0.95) and the cut-scene templates; each part only
// once its folder exists.
Problems CheckPlaces(const DataSet& data, const std::filesystem::path& assetsRoot, const std::filesystem::path& scenesDir);

Problems RunAllChecks(const DataSet& data);

}  // namespace assets_check
