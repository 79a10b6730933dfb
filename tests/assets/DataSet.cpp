/*
 * Reads the JSON tables and dialogue files into a DataSet and offers lookups that tolerate gaps.
 * Load notes what it cannot use in loadProblems and goes on, so one bad file does not hide the
 * others. The lookups answer a missing table, row or column, or a value of the wrong type, with an
 * empty result, null or a fallback, which lets the checks run over incomplete data without testing
 * each step.
 */
#include "assets/DataSet.h"

#include "assets/TableSchema.h"

#include <fstream>
#include <sstream>

namespace assets_check {

namespace {

// Adds a problem line and returns false on failure; out is meant for use after true.
bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, Problems& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path.string() + ": file missing");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad input yields a discarded value instead of a throw.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        problems.push_back(path.string() + ": invalid JSON");
        return false;
    }
    return true;
}

}  // namespace

DataSet DataSet::Load(const std::filesystem::path& dataRoot) {
    DataSet data;
    data.root = dataRoot;
    for (const auto& schema : TableSchemas()) {
        const auto path = dataRoot / "Table" / (schema.name + ".json");
        nlohmann::json doc;
        if (!ReadJson(path, doc, data.loadProblems)) {
            continue;
        }
        if (!doc.is_object() || doc.size() != 1 || !doc.contains("TableData") || !doc["TableData"].is_array()) {
            data.loadProblems.push_back(path.string() + ": root must be {\"TableData\": [rows]} and nothing else");
            continue;
        }
        // A table that failed above gets no entry at all, so Rows shows it as empty.
        data.tables[schema.name] = std::move(doc["TableData"]);
    }
    for (const auto& folder : DialogueFolders()) {
        // Creates the entry before the folder is looked for, so a missing folder still has an
        // empty map.
        auto& files = data.dialogues[folder];
        const auto dir = dataRoot / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            data.loadProblems.push_back(dir.string() + ": dialogue folder missing");
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const auto stem = entry.path().stem().string();
            if (entry.path().extension() != ".json" || stem.empty() ||
                stem.find_first_not_of("0123456789") != std::string::npos) {
                data.loadProblems.push_back(entry.path().string() + ": a dialogue file is named <dialogue id>.json");
                continue;
            }
            nlohmann::json doc;
            if (ReadJson(entry.path(), doc, data.loadProblems)) {
                files[std::stoi(stem)] = std::move(doc);
            }
        }
    }
    return data;
}

// The static array outlives the call, so the returned reference stays valid for an unknown table
// too.
const nlohmann::json& DataSet::Rows(const std::string& table) const {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = tables.find(table);
    return it == tables.end() ? empty : it->second;
}

// Scans in table order, so the first of duplicate ids wins. The pointer leads into the table and
// lasts until its rows change.
const nlohmann::json* DataSet::Find(const std::string& table, int id) const {
    for (const auto& row : Rows(table)) {
        if (IntOf(row, "id") == id) {
            return &row;
        }
    }
    return nullptr;
}

const nlohmann::json* DataSet::Dialogue(const std::string& folder, int id) const {
    const auto f = dialogues.find(folder);
    if (f == dialogues.end()) {
        return nullptr;
    }
    const auto d = f->second.find(id);
    return d == f->second.end() ? nullptr : &d->second;
}

// Only JSON integers count: 3.0 and "3" both give the fallback.
int IntOf(const nlohmann::json& row, const std::string& key, int fallback) {
    if (!row.is_object()) {
        return fallback;
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextOf(const nlohmann::json& row, const std::string& key) {
    if (!row.is_object()) {
        return {};
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// A number is not converted: 1 reads as false.
bool BoolOf(const nlohmann::json& row, const std::string& key) {
    if (!row.is_object()) {
        return false;
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

double NumberOf(const nlohmann::json& row, const std::string& key) {
    if (!row.is_object()) {
        return 0.0;
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

const nlohmann::json& ArrayOf(const nlohmann::json& row, const std::string& key) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!row.is_object()) {
        return empty;
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_array() ? *it : empty;
}

// The id is printed as JSON, so a text id shows its quotes; a row without one gets "?".
std::string RowLabel(const std::string& table, const nlohmann::json& row) {
    const auto it = row.is_object() ? row.find("id") : row.end();
    const std::string id = (row.is_object() && it != row.end()) ? it->dump() : "?";
    return table + ".json row id " + id;
}

}  // namespace assets_check
