/*
 * Runs the font check as a coroutine, so the editor stays responsive between chunks.
 * CalledByEditor restarts Check, which reads each source, shows it piece by piece and passes every
 * piece to Report. Report compares it with the font, gathers new characters in mFound and forwards
 * them to SaveMissingWord.
 */
#include "devtools/fontcheck/CheckMissingWord.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "devtools/fontcheck/FontCheckSources.h"
#include "devtools/fontcheck/MissingCharacters.h"
#include "devtools/fontcheck/SaveMissingWord.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/io/Paths.h"
#include "engine/ui/text/Utf8.h"
#include "framework/log/Log.h"

void CheckMissingWord::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    fields.ReadRef("missingWord", missingWord);
    onceCheckCount = fields.GetInt("onceCheckCount", onceCheckCount);
}

std::string CheckMissingWord::DataFolder() const {
    return mDataFolder.empty() ? engine::Paths::ApplicationDataPath() + "/Data" : mDataFolder;
}

void CheckMissingWord::CalledByEditor() {
    Log::I("CalledByEditor");
    StopAllCoroutines();
    // A stopped coroutine never reaches its own reset of the flag.
    mChecking = false;
    StartCoroutine(Check());
}

engine::Routine CheckMissingWord::Check() {
    mChecking = true;
    mFound.clear();
    Log::I("start Check File ");
    const std::vector<std::string> files = FontCheckSources::Collect(DataFolder(), FontCheckSources::EditorFolders());
    // At least 1, because the size is a divisor below and a negative count would turn into a huge
    // unsigned one.
    const int chunkSize = std::max(1, onceCheckCount);
    for (const std::string& file : files) {
        Log::I("Check File " + file);
        std::ifstream in(file, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        // One unreadable file ends the whole check, and the files after it are not looked at.
        if (!in.is_open()) {
            Log::I("CheckMissing");
            Log::E("Cannot read " + file);
            mChecking = false;
            co_return;
        }
        // Decoded before it is cut, so no chunk boundary falls inside a multi-byte character.
        const std::u32string text = engine::Utf8::Decode(contents.str());
        const std::size_t length = text.size();
        const std::size_t size = static_cast<std::size_t>(chunkSize);
        // With size 1000, a text of 2500 characters gives chunks of 1000, 1000 and 500, and an
        // empty file gives one empty chunk. i * size never exceeds length, so the subtraction
        // below cannot wrap.
        for (std::size_t i = 0; i <= length / size; ++i) {
            Log::I("Check File " + std::to_string(i) + " " + std::to_string(length - i * size));
            const std::u32string chunk = text.substr(std::min(i * size, length), size);
            if (engine::Text* shown = missingWord.Get()) shown->SetText(engine::Utf8::Encode(chunk));
            Report(chunk, file);
            co_await engine::NextFrame{};
        }
    }
    Log::I("CheckMissing");
    mChecking = false;
}

void CheckMissingWord::Report(const std::u32string& chunk, const std::string& file) {
    if (!mFont) return;
    std::string missing;
    for (const MissingCharacter& character : MissingCharacters::Find(chunk, *mFont)) {
        Log::W("Missing character {0} in {1}", MissingCharacters::Describe(character.codePoint), file);
        // Find removes repeats within one chunk only; this search removes them across chunks and
        // files.
        if (mFound.find(character.codePoint) == std::u32string::npos) mFound.push_back(character.codePoint);
        engine::Utf8::Append(missing, character.codePoint);
    }
    if (missing.empty()) return;
    if (SaveMissingWord* save = SaveMissingWord::Instance()) save->AppenMissingWord(missing);
}
