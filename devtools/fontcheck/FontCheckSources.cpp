/*
 * Finds the files the font check reads. Collect walks the given folders below the data folder and
 * keeps what IsSource accepts; the two folder lists are ready-made arguments for it.
 */
#include "devtools/fontcheck/FontCheckSources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

const std::vector<std::string>& FontCheckSources::EditorFolders() {
    static const std::vector<std::string> folders{"SPDialog", "Table", "SPDialog_HK"};
    return folders;
}

const std::vector<std::string>& FontCheckSources::AllFolders() {
    static const std::vector<std::string> folders{"SPDialog", "Table", "SPDialog_HK", "SPDialog_EN"};
    return folders;
}

bool FontCheckSources::IsSource(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // Lowered so that "A.JSON" counts as well. A file named just ".json" has no extension for
    // std::filesystem and is not a source.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".json";
}

std::vector<std::string> FontCheckSources::Collect(const std::string& dataFolder,
                                                   const std::vector<std::string>& folders) {
    std::vector<std::string> all;
    for (const std::string& folder : folders) {
        const fs::path root = fs::path(dataFolder) / folder;
        std::vector<std::string> files;
        std::error_code error;
        // A folder that does not exist is skipped without an error, so a wrong data folder gives
        // an empty list.
        if (!fs::is_directory(root, error)) continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            std::error_code kindError;
            if (it->is_regular_file(kindError) && IsSource(it->path().string())) files.push_back(it->path().string());
        }
        // Sorted per folder, not overall, which keeps the caller's folder order while making each
        // part independent of the file system's order.
        std::sort(files.begin(), files.end());
        all.insert(all.end(), files.begin(), files.end());
    }
    return all;
}
