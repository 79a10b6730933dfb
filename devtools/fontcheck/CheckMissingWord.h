#pragma once
// The editor's font check: shows every dialogue and table source, chunk by
// chunk and one chunk per frame, in a text whose font is the one under test,
// and hands each character that font lacks to SaveMissingWord. A text whose
// length is a multiple of the chunk size ends with an empty chunk.
//
// The sources are the plain ones under the data folder (default: "Data"
// under the application data folder): SPDialog, Table and SPDialog_HK.
//
// Template fields: "missingWord" (the text), "onceCheckCount".
#include <memory>
#include <string>

#include "devtools/fontcheck/FontCoverage.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/graphics/Text.h"

class CheckMissingWord : public engine::Component {
public:
    engine::Ref<engine::Text> missingWord;
    int onceCheckCount = 1000;

    // The font the text is drawn with; without one the check only shows the chunks.
    void SetFont(std::shared_ptr<const FontCoverage> font) { mFont = std::move(font); }
    void SetDataFolder(std::string folder) { mDataFolder = std::move(folder); }
    std::string DataFolder() const;

    // The editor's command: starts the check again from the first file.
    void CalledByEditor();
    bool IsChecking() const { return mChecking; }
    // Every missing character found by the last check, once each.
    const std::u32string& Found() const { return mFound; }

    void Deserialize(const engine::ComponentFields& fields) override;

private:
    engine::Routine Check();
    void Report(const std::u32string& chunk, const std::string& file);

    std::shared_ptr<const FontCoverage> mFont;
    std::string mDataFolder;
    std::u32string mFound;
    bool mChecking = false;
};
