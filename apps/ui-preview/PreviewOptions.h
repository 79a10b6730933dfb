#pragma once
// The preview's command line:
//   ui-preview <template path> [--root DIR] [--size WxH] [--screenshot FILE.png [--frames N]]
#include <filesystem>
#include <optional>
#include <string>

struct PreviewOptions {
    // A resource path under the root, such as "UI/MessageBox" (a trailing ".json" is dropped).
    std::string templatePath;
    std::filesystem::path root;
    int width = 375;
    int height = 667;
    // Empty: an interactive window until it is closed.
    std::filesystem::path screenshot;
    int frames = 2;

    // Nothing, with the reason in error, when the arguments do not make sense.
    static std::optional<PreviewOptions> Parse(int argc, const char* const* argv, std::string& error);
    static std::string Usage();
};
