/*
 * Picks a text row by id, chooses its language column and fills in placeholders. The one-argument
 * lookup, Format() and GetDocByIds() all end in the two-argument lookup, so a missing id is
 * handled in one place.
 */
#include "core/tables/DocModel.h"

#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"

std::string DocModel::GetDocFastById(int id) const {
    return GetDocFastById(id, GameInnerSetting::Instance().language);
}

std::string DocModel::GetDocFastById(int id, int language) const {
    const Doc* doc = FindById(id);
    if (!doc) {
        std::string missing = "Error Doc Id : " + std::to_string(id);
        engine::LogSink::Write(engine::LogSeverity::Error, missing);
        return missing;
    }
    switch (language) {
        case static_cast<int>(LanguageType::ZH_HK): return doc->content_hk;
        case static_cast<int>(LanguageType::ZH_CN): return doc->content_chs;
        // EN_US, JA_JP and unknown numbers end here.
        default: return doc->content_eng;
    }
}

std::string DocModel::Format(int id, std::span<const std::string> values) const {
    bool complete = true;
    // A missing id yields the error text, which passes through formatting like a normal one.
    std::string text = FormatText(GetDocFastById(id), values, &complete);
    if (!complete) {
        engine::LogSink::Write(engine::LogSeverity::Warning,
                               "Doc " + std::to_string(id) + " has a placeholder without a value: " + text);
    }
    return text;
}

std::vector<std::string> DocModel::GetDocByIds(const std::vector<int>& ids) const {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    // Keeps the order and repeats of ids; a missing id puts its error text at its own position.
    for (const int id : ids) texts.push_back(GetDocFastById(id));
    return texts;
}
