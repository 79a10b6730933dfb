#pragma once
// Opens the framework's pop-ups the way the game opens them, through the
// panel manager, with texts of the text table: what a template alone cannot
// show, since the game fills their texts when it opens them.
#include <string>

class PreviewSamples {
public:
    // False, with the reason in error, when the panel could not be opened.
    static bool Open(const std::string& templatePath, int textDoc, int titleDoc, std::string& error);
};
