#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assets_check {

using Problems = std::vector<std::string>;

// The tables and dialogue files exactly as the loader's deciphering step hands them
// over, read straight from the sources under assets/Data.
struct DataSet {
    std::filesystem::path root;
    std::map<std::string, nlohmann::json> tables;                     // "StoryTable" -> its rows
    std::map<std::string, std::map<int, nlohmann::json>> dialogues;  // "SPDialog_EN" -> id -> record
    Problems loadProblems;

    static DataSet Load(const std::filesystem::path& dataRoot);

    // The rows of a table; an empty array when the table could not be read.
    const nlohmann::json& Rows(const std::string& table) const;
    // First row whose "id" equals id, or nullptr.
    const nlohmann::json* Find(const std::string& table, int id) const;
    const nlohmann::json* Dialogue(const std::string& folder, int id) const;
};

inline const std::vector<std::string>& DialogueFolders() {
    static const std::vector<std::string> folders{"SPDialog", "SPDialog_HK", "SPDialog_EN"};
    return folders;
}

// Integer value of a key, or fallback when the key is missing or not an integer.
int IntOf(const nlohmann::json& row, const std::string& key, int fallback = -999999);
std::string TextOf(const nlohmann::json& row, const std::string& key);
bool BoolOf(const nlohmann::json& row, const std::string& key);
double NumberOf(const nlohmann::json& row, const std::string& key);
// The array under key, or an empty array when there is none.
const nlohmann::json& ArrayOf(const nlohmann::json& row, const std::string& key);

// "StoryTable.json row id 101" - the prefix of every problem about a row.
std::string RowLabel(const std::string& table, const nlohmann::json& row);

}  // namespace assets_check
