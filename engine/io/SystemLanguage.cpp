/*
 * Works out the user's language from an override or the locale variables. CurrentSystemLanguage
 * looks at the override first, then passes the first variable with content to LanguageFromLocale,
 * which cuts the text into language and region and maps them to the enum. The override is a single
 * atomic number, so it can be set and read from different threads without a lock.
 */
#include "engine/io/SystemLanguage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// -1 when no override is set.
std::atomic<int>& Override() {
    static std::atomic<int> value{-1};
    return value;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // above 0x7F can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant" too.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Compared after the codeset is cut off, so "C.UTF-8" counts as "C".
    if (locale == "C" || locale == "POSIX") return SystemLanguage::English;
    const auto split = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, split));
    // The npos test is needed: npos + 1 wraps round to 0, and "zh" would get itself as its region.
    // With "zh_CN.UTF-8" the language is "zh" and the rest "cn".
    const std::string rest = split == std::string_view::npos ? std::string() : Lower(locale.substr(split + 1));

    if (language == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // The script is matched as a prefix, so "zh-Hant-HK", whose rest is "hant-hk", is
        // Traditional; the regions must match in full.
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo") {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;  // cn, sg, hans, and any other region
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Entry kLanguages[] = {
        {"en", SystemLanguage::English},   {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
        {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},   {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},   {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
    };
    // The region plays no part here: "pt_BR" and "pt_PT" are both Portuguese.
    for (const auto& entry : kLanguages) {
        if (language == entry.code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    const int forced = Override().load();
    // Unknown has the value 0, so it can be forced like any other language.
    if (forced >= 0) return static_cast<SystemLanguage>(forced);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable is passed over, but the first one with content decides, even when its
        // language comes out as Unknown.
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

void SetSystemLanguageOverride(std::optional<SystemLanguage> language) {
    Override().store(language ? static_cast<int>(*language) : -1);
}

}  // namespace engine
