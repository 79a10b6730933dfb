/*
 * Builds a scene's JSON from the layout of its place and the variations for its season, time and
 * look. BuildScene takes the name apart, gathers the values of each variation into one map, hangs
 * the look's own objects under the "Env" root and only then fills the placeholders, so those
 * objects may use placeholders too. Failures come back as an empty result with the reason in
 * error. SceneNamesOf stands apart and supplies names from a table.
 */
#include "SceneGenerator.h"

#include <set>
#include <sstream>

namespace scene_gen {

namespace {

using Json = nlohmann::ordered_json;

// An empty part between two separators is kept: "A__B" gives "A", "" and "B", which lets
// ParseSceneName refuse such a name. An empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Copies the values of one variation group into vars; false when the entry is missing.
bool AddValues(const Json& group, const std::string& key, std::map<std::string, std::string>& vars) {
    if (!group.is_object() || !group.contains(key)) return false;
    const Json& entry = group[key];
    // An entry may keep its values under "values" or directly in itself. In the second form its
    // "objects" list sits among them and is skipped below, as BuildScene reads it separately.
    const Json* values = entry.contains("values") ? &entry["values"] : &entry;
    // The entry exists, so the name is known; it merely brings no values.
    if (!values->is_object()) return true;
    for (const auto& [name, value] : values->items()) {
        if (name == "objects") continue;
        // Anything but a text is stored as its JSON text, such as 0.5 as "0.5", which Substitute
        // can parse back into a number. A name already in the map is overwritten.
        vars[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return true;
}

// Replaces "${key}" in every text of the tree; a text that is exactly one
// placeholder whose value is JSON (a number, a list) takes that value.
bool Substitute(Json& node, const std::map<std::string, std::string>& vars, std::string& error) {
    // With Size holding "[1,2]", the text "${Size}" becomes a list of two numbers, while "a
    // ${Size}" becomes the text "a [1,2]".
    if (node.is_string()) {
        std::string text = node.get<std::string>();
        std::string out;
        std::size_t at = 0;
        while (true) {
            const std::size_t open = text.find("${", at);
            if (open == std::string::npos) {
                out += text.substr(at);
                break;
            }
            const std::size_t close = text.find('}', open);
            if (close == std::string::npos) {
                error = "unclosed placeholder in '" + text + "'";
                return false;
            }
            const std::string key = text.substr(open + 2, close - open - 2);
            const auto it = vars.find(key);
            if (it == vars.end()) {
                error = "no value for '${" + key + "}'";
                return false;
            }
            if (open == 0 && close == text.size() - 1) {
                // Parsed without exceptions: a plain word such as Winter is no JSON, comes back as
                // discarded and is put in as text further down.
                const Json parsed = Json::parse(it->second, nullptr, false);
                if (!parsed.is_discarded() && !parsed.is_string()) {
                    node = parsed;
                    return true;
                }
            }
            out += text.substr(at, open - at) + it->second;
            // Goes on behind the placeholder in the original text, so a "${" inside an inserted
            // value is not expanded again.
            at = close + 1;
        }
        node = out;
        return true;
    }
    if (node.is_array() || node.is_object()) {
        // For an object this visits the values only; placeholders in its keys stay. An error deep
        // down ends the whole walk and leaves the tree partly filled, which is why BuildScene then
        // drops it.
        for (auto& child : node) {
            if (!Substitute(child, vars, error)) return false;
        }
    }
    return true;
}

}  // namespace

// "Shop_Winter_Night" gives an empty look, "Shop_Winter_Night_Snow" the look "Snow". Whether the
// parts are known is left to BuildScene.
std::optional<SceneName> ParseSceneName(const std::string& name) {
    const auto parts = Split(name, '_');
    if (parts.size() < 3 || parts.size() > 4) return std::nullopt;
    for (const auto& part : parts) {
        if (part.empty()) return std::nullopt;
    }
    return SceneName{parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : std::string()};
}

std::optional<Json> BuildScene(const Sources& sources, const std::string& name, std::string& error) {
    const auto parsed = ParseSceneName(name);
    if (!parsed) {
        error = "scene name '" + name + "' is not <Place>_<Season>_<Time>[_<Look>]";
        return std::nullopt;
    }
    const auto layout = sources.layouts.find(parsed->place);
    if (layout == sources.layouts.end()) {
        error = "scene '" + name + "': no layout for place '" + parsed->place + "'";
        return std::nullopt;
    }
    // The parts of the name go in first, then season, time and look in that order. Where two of
    // them set the same name the later one wins, so a look can override a time.
    std::map<std::string, std::string> vars{{"Scene", name}, {"Place", parsed->place}, {"Season", parsed->season},
                                            {"Time", parsed->time}, {"Look", parsed->look}};
    const Json& variations = sources.variations;
    if (!AddValues(variations.value("seasons", Json::object()), parsed->season, vars)) {
        error = "scene '" + name + "': unknown season '" + parsed->season + "'";
        return std::nullopt;
    }
    if (!AddValues(variations.value("times", Json::object()), parsed->time, vars)) {
        error = "scene '" + name + "': unknown time '" + parsed->time + "'";
        return std::nullopt;
    }
    const Json looks = variations.value("looks", Json::object());
    // A name without a look still needs an entry, "None", in the looks; it holds the defaults for
    // values that looks set.
    const std::string lookKey = parsed->look.empty() ? "None" : parsed->look;
    if (!AddValues(looks, lookKey, vars)) {
        error = "scene '" + name + "': unknown look '" + lookKey + "'";
        return std::nullopt;
    }

    // value() returns a copy, so the changes below leave the layout as it was for the next scene
    // of the same place.
    Json objects = layout->second.value("objects", Json::array());
    if (!objects.is_array()) {
        error = "layout of '" + parsed->place + "' has no list of objects";
        return std::nullopt;
    }
    // The key is known to exist, since AddValues found it above; a const lookup of a missing key
    // would be undefined. The list is read from the entry itself, not from its "values".
    Json extra = looks[lookKey].value("objects", Json::array());
    // A look without objects of its own does not need an "Env" root. Otherwise each root of that
    // name receives them, after the children it already has.
    bool placed = extra.empty();
    for (auto& root : objects) {
        if (root.value("name", std::string()) != "Env") continue;
        if (!root.contains("children")) root["children"] = Json::array();
        for (auto& object : extra) root["children"].push_back(object);
        placed = true;
    }
    if (!placed) {
        error = "layout of '" + parsed->place + "' has no root 'Env' for the look's objects";
        return std::nullopt;
    }
    std::string why;
    if (!Substitute(objects, vars, why)) {
        error = "scene '" + name + "': " + why;
        return std::nullopt;
    }
    Json scene = Json::object();
    // The ordered JSON type keeps members as they are added, so the name is written ahead of the
    // objects.
    scene["name"] = name;
    scene["objects"] = std::move(objects);
    return scene;
}

// The set drops repeats and sorts: rows naming "B", "A" and "B" give "A", "B". Cells that are
// missing, empty or not text are passed over, and a table without a "TableData" array gives an
// empty list.
std::vector<std::string> SceneNamesOf(const nlohmann::json& envResTable) {
    std::set<std::string> names;
    if (envResTable.contains("TableData") && envResTable["TableData"].is_array()) {
        for (const auto& row : envResTable["TableData"]) {
            for (const char* column : {"front", "house", "backyard"}) {
                if (row.contains(column) && row[column].is_string() && !row[column].get<std::string>().empty()) {
                    names.insert(row[column].get<std::string>());
                }
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace scene_gen
