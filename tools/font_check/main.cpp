// font-check: fails when a dialogue file or table text holds a character
// that the game's font cannot draw.
//
//   font-check [--font <file>] [--data <folder>]
//
// --font defaults to the font the game draws with, --data to "Data" under the
// application data folder (the sources under assets/). Exit status: 0 when
// every character is drawn, 1 when some are missing, 2 when the check could
// not run.
#include <iostream>
#include <string>
#include <string_view>

#include "devtools/fontcheck/FontCheckRun.h"
#include "devtools/fontcheck/FontCheckSources.h"
#include "devtools/fontcheck/sdl/TtfFontCoverage.h"
#include "engine/io/Paths.h"

int main(int argc, char** argv) {
    std::string fontPath;
    std::string dataFolder = engine::Paths::ApplicationDataPath() + "/Data";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if ((argument == "--font" || argument == "--data") && i + 1 < argc) {
            (argument == "--font" ? fontPath : dataFolder) = argv[++i];
        } else {
            std::cerr << "usage: font-check [--font <file>] [--data <folder>]\n";
            return 2;
        }
    }

    std::string error;
    auto font = fontPath.empty() ? TtfFontCoverage::OpenGameFont(error) : TtfFontCoverage::Open(fontPath, error);
    if (!font) {
        std::cerr << "font-check: " << error << "\n";
        return 2;
    }
    const FontCheckResult result = FontCheckRun::Run(dataFolder, FontCheckSources::AllFolders(), *font);
    for (const std::string& file : result.unreadable) std::cerr << file << ": cannot be read\n";
    for (const FontCheckProblem& problem : result.problems) std::cerr << problem.ToString() << "\n";
    if (result.filesChecked == 0) {
        std::cerr << "font-check: no dialogue or table sources under " << dataFolder << "\n";
        return 2;
    }
    std::cout << "font-check: " << result.filesChecked << " files against " << font->Name() << ": "
              << (result.Passed() ? "every character is in the font" : "characters are missing") << "\n";
    return result.Passed() ? 0 : 1;
}
