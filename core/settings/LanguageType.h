#pragma once
// The language of texts, pictures, dialogue files and voice-over. An int
// wherever a language is stored or passed.
enum class LanguageType : int {
    EN_US = 0,
    ZH_CN = 1,
    ZH_HK = 2,
    JA_JP = 3,
};
