// scene-gen --places <folder> --table <EnvResTable.json> --out <folder>
// Writes <out>/<scene name>.json for every scene the table names, from the
// layout sources <places>/<Place>.json and <places>/Variations.json. Stale
// scene files in <out> are removed. Exits non-zero, writing nothing, on any fault.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "SceneGenerator.h"

namespace {

// Both kinds of failure are printed here with the file name, so callers only have to return 1.
bool ReadJson(const std::filesystem::path& file, nlohmann::ordered_json& out) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "scene-gen: cannot read " << file << "\n";
        return false;
    }
    // The last argument turns parse exceptions off: a syntax error comes back as a discarded
    // value, which the check below tests.
    out = nlohmann::ordered_json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        std::cerr << "scene-gen: " << file << " is not valid JSON\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path places, table, out;
    // Arguments are taken in flag and value pairs. A last flag without a value is not read, so
    // "--out" at the end leaves out empty and leads to the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--places") places = argv[i + 1];
        else if (flag == "--table") table = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
    }
    if (places.empty() || table.empty() || out.empty()) {
        std::cerr << "usage: scene-gen --places <folder> --table <EnvResTable.json> --out <folder>\n";
        return 2;
    }
    scene_gen::Sources sources;
    if (!ReadJson(places / "Variations.json", sources.variations)) return 1;
    // The file stem becomes the place key, so FrontYard.json is stored under "FrontYard".
    // Variations.json sits in the same folder but is no layout, hence the skip.
    for (const auto& entry : std::filesystem::directory_iterator(places)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "Variations") continue;
        nlohmann::ordered_json layout;
        if (!ReadJson(entry.path(), layout)) return 1;
        sources.layouts[entry.path().stem().string()] = std::move(layout);
    }
    nlohmann::ordered_json envRes;
    if (!ReadJson(table, envRes)) return 1;

    // Scenes are held as finished text until all are built. A failed one does not end the loop, so
    // a single run reports the fault of each failing name.
    std::map<std::string, std::string> scenes;
    bool failed = false;
    for (const auto& name : scene_gen::SceneNamesOf(envRes)) {
        std::string error;
        if (auto scene = scene_gen::BuildScene(sources, name, error)) {
            scenes[name] = scene->dump(2) + "\n";
        } else {
            std::cerr << "scene-gen: " << error << "\n";
            failed = true;
        }
    }
    if (failed) return 1;

    // This must come before the loop below, since directory_iterator throws on a folder that does
    // not exist.
    std::filesystem::create_directories(out);
    // Only .json files whose stem is not a key of scenes are removed; other file types stay.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().extension() == ".json" && !scenes.contains(entry.path().stem().string())) {
            std::filesystem::remove(entry.path());
        }
    }
    for (const auto& [name, text] : scenes) {
        const auto file = out / (name + ".json");
        std::ifstream existing(file);
        std::stringstream held;
        held << existing.rdbuf();
        // An unchanged scene is not rewritten and keeps its modification time. A missing file
        // leaves existing in a failed state, so it goes on to the write.
        if (existing && held.str() == text) continue;
        std::ofstream write(file, std::ios::trunc);
        write << text;
        if (!write) {
            std::cerr << "scene-gen: cannot write " << file << "\n";
            return 1;
        }
    }
    std::cout << "scene-gen: " << scenes.size() << " scenes in " << out << "\n";
    return 0;
}
