#pragma once
// The preview's command line; Usage() lists every option and the templates
// found under the resource root.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PreviewOptions {
    // A resource path under the root, such as "UI/MessageBox" (a trailing ".json" is dropped).
    std::string templatePath;
    std::filesystem::path root;
    // The packed tables that texts by id come from; empty: the build's own.
    std::filesystem::path data;
    int language = 0;  // LanguageType: 0 English, 1 simplified, 2 traditional Chinese
    int width = 375;
    int height = 667;
    // Empty: an interactive window until it is closed.
    std::filesystem::path screenshot;
    int frames = 2;
    bool framesGiven = false;
    // Texts by id for a message box, toast or waiting overlay opened the way
    // the game opens it; -1: the template as it stands.
    int textDoc = -1;
    int titleDoc = -1;

    // Nothing, with the reason in error, when the arguments do not make sense;
    // nothing with an empty error for --help.
    static std::optional<PreviewOptions> Parse(int argc, const char* const* argv, std::string& error);
    // The root that --root names among the arguments, else the default one.
    static std::filesystem::path RootOf(int argc, const char* const* argv);
    static std::string Usage(const std::filesystem::path& root);
    // Resource paths of the templates under a root, sorted: "UI/MessageBox", "UIRoot".
    static std::vector<std::string> Templates(const std::filesystem::path& root);
};
