/*
 * Builds the path of a dialogue from a language folder and the dialogue's number, then has the
 * JSON loader read it. The overload without a language takes the current one from the settings at
 * each call.
 */
#include "screens/story/DialogueFile.h"

#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/FileUtility.h"

std::string DialogueFile::FolderFor(int language) {
    switch (static_cast<LanguageType>(language)) {
        case LanguageType::ZH_CN: return "Data/SPDialog/";
        case LanguageType::ZH_HK: return "Data/SPDialog_HK/";
        default: return "Data/SPDialog_EN/";
    }
}

std::string DialogueFile::PathFor(int dialogueId, int language) {
    // Dialogue 12 in ZH_HK gives "Data/SPDialog_HK/12"; no extension is added here.
    return FolderFor(language) + std::to_string(dialogueId);
}

std::optional<SPDialog> DialogueFile::Load(int dialogueId) {
    return Load(dialogueId, GameInnerSetting::Instance().Language());
}

std::optional<SPDialog> DialogueFile::Load(int dialogueId, int language) {
    return FileUtility::LoadJson<SPDialog>(PathFor(dialogueId, language));
}
