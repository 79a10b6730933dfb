#pragma once
// Collects the characters the font check found missing and keeps them in
// "RawRes/Font&Word/MissingWord.txt" under the application data folder.
// Instance is the last one woken.
#include <string>
#include <string_view>

#include "engine/core/object/Component.h"

class SaveMissingWord : public engine::Component {
public:
    static SaveMissingWord* Instance();

    std::string word;

    bool IsContains(std::string_view text) const { return word.find(text) != std::string::npos; }
    // Adds each character of text that word does not hold yet.
    void AppenMissingWord(std::string_view text);
    // False after a logged failure.
    bool Save() const;
    // The saved characters, or "" when nothing was saved.
    std::string Load() const;
    static std::string FilePath();

protected:
    void Awake() override;
    void OnDestroy() override;
};
