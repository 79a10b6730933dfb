#pragma once
// Where a story's dialogue file stands for a language, and its loading.
#include <optional>
#include <string>

#include "screens/story/SPDialog.h"

class DialogueFile {
public:
    // "Data/SPDialog/" (simplified Chinese), "Data/SPDialog_HK/" (traditional
    // Chinese), "Data/SPDialog_EN/" for every other language.
    static std::string FolderFor(int language);
    static std::string PathFor(int dialogueId, int language);
    // The dialogue of the current language; nothing (logged by the loader)
    // when the file is missing, empty or not a dialogue.
    static std::optional<SPDialog> Load(int dialogueId);
    static std::optional<SPDialog> Load(int dialogueId, int language);
};
