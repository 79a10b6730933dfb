// pack-data: packs the game's data sources for shipping.
//
//     pack-data --key-file <file> --source <folder> --out <folder>
//
// The key file holds the 64 hexadecimal digits of the data key. Exits with 1,
// after naming every broken source, when any source cannot ship.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "tools/pack_data/DataPacker.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: pack-data --key-file <file> --source <folder> --out <folder>\n");
    return 2;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string keyFile;
    std::string source;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--key-file") {
            keyFile = argv[i + 1];
        } else if (option == "--source") {
            source = argv[i + 1];
        } else if (option == "--out") {
            out = argv[i + 1];
        } else {
            return Usage();
        }
    }
    if (argc % 2 == 0 || keyFile.empty() || source.empty() || out.empty()) return Usage();

    // Only errors matter in a build log; the file layer's info lines are noise.
    engine::LogSink::SetWriter([](engine::LogSeverity severity, std::string_view text) {
        if (severity == engine::LogSeverity::Error) {
            std::fprintf(stderr, "pack-data: %.*s\n", static_cast<int>(text.size()), text.data());
        }
    });

    const auto keyText = engine::FileSystem::ReadText(keyFile);
    const auto key = keyText ? engine::crypto::DataKeyFromHex(Trimmed(*keyText)) : std::nullopt;
    if (!key) {
        std::fprintf(stderr, "pack-data: error: %s does not hold a data key of 64 hexadecimal digits\n",
                     keyFile.c_str());
        return 1;
    }

    const tools::PackReport report = tools::PackDataTree(source, out, *key);
    for (const auto& error : report.errors) std::fprintf(stderr, "pack-data: error: %s\n", error.c_str());
    std::printf("pack-data: %s: %d packed, %d unchanged, %d removed, %zu broken\n", source.c_str(), report.packed,
                report.unchanged, report.removed, report.errors.size());
    return report.ok() ? 0 : 1;
}
