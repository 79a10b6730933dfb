/*
 * Compares the names that tables and dialogues use for scenes, music, cut-scenes and pictures with
 * the files in the asset folders. Each folder is read once into a set of names, and every use is
 * then tested against its set. A folder that does not exist switches its tests off instead of
 * failing them, so the data can be checked before the assets are there.
 */
#include "assets/AssetChecks.h"

#include <optional>
#include <set>

namespace assets_check {

namespace {

// File names (without extension) under a folder, or nothing when the folder does not exist yet.
std::optional<std::set<std::string>> NamesUnder(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error code the call returns false instead of throwing, so a path that cannot be
    // examined counts as absent. A folder that exists but is empty gives an empty set instead, and
    // then every name is reported.
    if (!std::filesystem::is_directory(dir, ec)) {
        return std::nullopt;
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec)) {
            // Subfolders are flattened and only the last extension is cut: a/Door.png gives
            // "Door", Door.png.meta gives "Door.png".
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

// Stays silent in three cases: the folder is absent, the name is empty, or the file is there.
void Expect(const std::optional<std::set<std::string>>& names, const std::string& name, const std::string& what,
            const std::string& where, Problems& problems) {
    if (names && !name.empty() && !names->contains(name)) {
        problems.push_back(where + ": " + what + " '" + name + "' does not exist");
    }
}

}  // namespace

// Shorthand for scenes kept inside the assets folder. The longer form takes them from elsewhere,
// as the test does with the generated scenes.
Problems CheckResourceNames(const DataSet& data, const std::filesystem::path& assetsRoot) {
    return CheckResourceNames(data, assetsRoot, assetsRoot / "Scenes");
}

Problems CheckResourceNames(const DataSet& data, const std::filesystem::path& assetsRoot,
                            const std::filesystem::path& scenesDir) {
    Problems problems;
    const auto scenes = NamesUnder(scenesDir);
    const auto music = NamesUnder(assetsRoot / "Audio" / "BGM");
    const auto timelines = NamesUnder(assetsRoot / "Timeline");
    const auto pictures = NamesUnder(assetsRoot / "Textures");
    for (const auto& row : data.Rows("EnvResTable")) {
        const auto label = RowLabel("EnvResTable", row);
        for (const char* column : {"front", "house", "backyard"}) {
            Expect(scenes, TextOf(row, column), "scene", label + " column '" + column + "'", problems);
        }
        for (const char* column : {"frontBGM", "houseBGM", "backyardBGM"}) {
            Expect(music, TextOf(row, column), "clip", label + " column '" + column + "'", problems);
        }
    }
    for (const auto& row : data.Rows("EventCutSceneTable")) {
        Expect(timelines, TextOf(row, "res"), "cut-scene", RowLabel("EventCutSceneTable", row), problems);
    }
    for (const auto& row : data.Rows("TexIconTable")) {
        Expect(pictures, TextOf(row, "picName"), "picture", RowLabel("TexIconTable", row), problems);
    }
    for (const auto& [folder, files] : data.dialogues) {
        for (const auto& [id, dialog] : files) {
            for (const auto& node : ArrayOf(dialog, "BlockNodes")) {
                const auto sound = TextOf(node, "Sound");
                // The text "0" marks a node without sound. An empty text also passes, through
                // Expect.
                if (sound != "0") {
                    Expect(music, sound, "music piece",
                           folder + "/" + std::to_string(id) + ".json node " + std::to_string(IntOf(node, "ID")), problems);
                }
            }
        }
    }
    return problems;
}

}  // namespace assets_check
