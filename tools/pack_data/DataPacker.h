#pragma once
// Packs a folder of data sources (tables and dialogue files, plain JSON) into
// the shipped form that the game's loader opens: every "<path>.json" under the
// source folder becomes "<path>.txt" under the output folder, enciphered.
//
// Every source must parse as JSON and hold an object; a table (any file in a
// folder named "Table") must hold the row list under "TableData". A source
// that breaks these rules is reported with its path and nothing is written for
// it, so a build never ships a table the loader would read as empty.
//
// Outputs whose content would not change are left alone (their timestamps
// too), and packed files whose source is gone are removed. A source folder
// that does not exist is an empty data set.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/crypto/NativeCode.h"

namespace tools {

struct PackReport {
    int packed = 0;     // written anew
    int unchanged = 0;  // already held the same data
    int removed = 0;    // stale outputs without a source
    std::vector<std::string> errors;  // "<source path>: <reason>"

    bool ok() const { return errors.empty(); }
};

// Nothing, or the reason the text cannot ship. relative is the source's path
// inside the source folder (it decides whether the text must be a table).
std::string CheckSource(const std::filesystem::path& relative, const std::string& text);

// The packed file's path inside the output folder for a source's relative path.
std::filesystem::path PackedPathFor(const std::filesystem::path& relative);

PackReport PackDataTree(const std::filesystem::path& sourceRoot, const std::filesystem::path& outputRoot,
                        const engine::crypto::DataKey& key);

}  // namespace tools
