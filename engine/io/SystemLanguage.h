#pragma once
// The language the desktop is set to, read from the locale variables
// (LC_ALL, then LC_MESSAGES, then LANG), or set by tests.
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,  // Chinese without a script or region to tell which
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
};

std::string_view SystemLanguageName(SystemLanguage language);

// "zh_CN.UTF-8" gives ChineseSimplified, "zh_TW" ChineseTraditional, "C" and
// "POSIX" English (their messages are English), anything unrecognised Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

SystemLanguage CurrentSystemLanguage();
// Nothing goes back to reading the environment.
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);

}  // namespace engine
