#pragma once
// The font check in one pass, for the command-line tool and the data check:
// every source under the data folder's dialogue and table folders against
// one font, each missing character reported once per file with the line of
// its first appearance.
#include <string>
#include <vector>

#include "devtools/fontcheck/FontCoverage.h"

struct FontCheckProblem {
    std::string file;
    int line = 0;
    char32_t codePoint = 0;

    // "<file>:<line>: U+6728 木 is missing from the font"
    std::string ToString() const;
};

struct FontCheckResult {
    int filesChecked = 0;
    std::vector<FontCheckProblem> problems;
    // Files that could not be read.
    std::vector<std::string> unreadable;

    bool Passed() const { return problems.empty() && unreadable.empty(); }
};

class FontCheckRun {
public:
    static FontCheckResult Run(const std::string& dataFolder, const std::vector<std::string>& folders,
                               const FontCoverage& font);
};
