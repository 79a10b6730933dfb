#pragma once
// The plain sources the font check reads: the dialogue files and tables as
// written under the data folder (".json" files only, so pictures, packed
// files and anything else that happens to lie there are never read as text).
#include <string>
#include <vector>

class FontCheckSources {
public:
    // The folders the editor's check walks, in its order.
    static const std::vector<std::string>& EditorFolders();
    // Every folder whose texts the game shows: the editor's and the English dialogues.
    static const std::vector<std::string>& AllFolders();
    // The sources under dataFolder/<folder> for each folder in turn, each
    // folder's files sorted and its subfolders included.
    static std::vector<std::string> Collect(const std::string& dataFolder, const std::vector<std::string>& folders);
    static bool IsSource(const std::string& path);
};
