/*
 * Checks every collected source against one font without waiting for frames. Each file is read
 * whole, decoded and searched by MissingCharacters, and the findings are gathered in one result.
 */
#include "devtools/fontcheck/FontCheckRun.h"

#include <fstream>
#include <sstream>

#include "devtools/fontcheck/FontCheckSources.h"
#include "devtools/fontcheck/MissingCharacters.h"
#include "engine/ui/text/Utf8.h"

std::string FontCheckProblem::ToString() const {
    return file + ":" + std::to_string(line) + ": " + MissingCharacters::Describe(codePoint) +
           " is missing from the font";
}

FontCheckResult FontCheckRun::Run(const std::string& dataFolder, const std::vector<std::string>& folders,
                                  const FontCoverage& font) {
    FontCheckResult result;
    for (const std::string& file : FontCheckSources::Collect(dataFolder, folders)) {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            // An unreadable file does not stop the run, but it is left out of filesChecked and
            // makes Passed false.
            result.unreadable.push_back(file);
            continue;
        }
        std::ostringstream contents;
        contents << in.rdbuf();
        ++result.filesChecked;
        // Each call starts afresh, so a character missing from two files gives two problems.
        // Passing the whole text keeps line numbers counted from the file's start.
        for (const MissingCharacter& missing : MissingCharacters::Find(engine::Utf8::Decode(contents.str()), font)) {
            result.problems.push_back({file, missing.line, missing.codePoint});
        }
    }
    return result;
}
