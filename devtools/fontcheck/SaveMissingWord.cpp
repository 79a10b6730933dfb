/*
 * Gathers missing characters in word, without repeats, and writes or reads them as a file. Awake
 * makes the component reachable through Instance, where the font check finds it. Appending changes
 * memory only; Save has to be called to keep the result.
 */
#include "devtools/fontcheck/SaveMissingWord.h"

#include "core/tables/FileUtility.h"
#include "engine/core/object/Ref.h"
#include "engine/io/Paths.h"
#include "engine/ui/text/Utf8.h"

namespace {

engine::Ref<SaveMissingWord>& Stored() {
    static engine::Ref<SaveMissingWord> instance;
    return instance;
}

}  // namespace

SaveMissingWord* SaveMissingWord::Instance() { return Stored().Get(); }

void SaveMissingWord::Awake() { Stored() = this; }

void SaveMissingWord::OnDestroy() {
    // When a newer component has woken since, the older one's end leaves it in place.
    if (Stored().Get() == this) Stored() = nullptr;
}

void SaveMissingWord::AppenMissingWord(std::string_view text) {
    std::u32string known = engine::Utf8::Decode(word);
    for (const char32_t codePoint : engine::Utf8::Decode(text)) {
        if (known.find(codePoint) != std::u32string::npos) continue;
        // Kept in step with word, so repeats within text are caught too: "aba" added to "b" gives
        // "ba".
        known.push_back(codePoint);
        engine::Utf8::Append(word, codePoint);
    }
}

std::string SaveMissingWord::FilePath() { return engine::Paths::ApplicationDataPath() + "/RawRes/Font&Word/MissingWord.txt"; }

bool SaveMissingWord::Save() const { return FileUtility::Save(FilePath(), word); }

// Returns the text only; word stays as it is.
std::string SaveMissingWord::Load() const { return FileUtility::Load(FilePath()); }
