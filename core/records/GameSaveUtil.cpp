/*
 * The untemplated half of the save code: finding a slot's text in the held sign-in answer,
 * logging, and passing text to the server or a local file. Read and Save in the header both start
 * with SlotText; Save goes on to LogSave and SendSave only when the held text is empty or parses,
 * and otherwise ends in RefuseSave. Nothing here writes a sent text back into AllData.
 */
#include "core/records/GameSaveUtil.h"

#include "core/records/RecordHooks.h"
#include "core/tables/FileUtility.h"
#include "engine/base/LogSink.h"
#include "engine/io/Paths.h"

namespace {

std::string SlotLabel(SaveDataType slot) {
    return std::to_string(static_cast<int>(slot)) + " (" + SaveDataTypeName(slot) + ")";
}

}  // namespace

std::string GameSaveUtil::saveDataPath() { return engine::Paths::PersistentDataPath() + "/TGameSave/"; }

std::string GameSaveUtil::LocalFilePath(std::string_view name) {
    return saveDataPath() + std::string(name) + ".bytes";
}

// Three outcomes: nullopt for a number outside 0 to 8, "" for a slot past the end of the answer,
// else the held text. With an answer of 8 texts, slot 8 gives "" and may be saved, while -1 gives
// nullopt and is refused.
std::optional<std::string> GameSaveUtil::SlotText(SaveDataType slot, bool reading) {
    const int index = static_cast<int>(slot);
    if (index < 0 || index >= kSaveSlotCount) {
        engine::LogSink::Write(engine::LogSeverity::Error, "No save slot " + std::to_string(index));
        return std::nullopt;
    }
    // Must follow the range check, since the cast would turn a negative index into a huge one.
    if (static_cast<std::size_t>(index) >= AllData.allData.size()) {
        // An answer with fewer slots than the game knows: that slot was never written.
        if (reading) {
            engine::LogSink::Write(engine::LogSeverity::Warning,
                                   "The sign-in data holds no save slot " + SlotLabel(slot) + "; it reads as empty");
        }
        return std::string();
    }
    return AllData.allData[static_cast<std::size_t>(index)];
}

void GameSaveUtil::LogSave(SaveDataType slot, const std::string& json) {
    engine::LogSink::Write(engine::LogSeverity::Info, "Save slot " + SlotLabel(slot) + ": " + json);
}

void GameSaveUtil::LogUnreadableSlot(SaveDataType slot, const std::string& error) {
    engine::LogSink::Write(engine::LogSeverity::Error, "Save slot " + SlotLabel(slot) +
                                                           " from the server cannot be read (" + error +
                                                           "); the server's copy is kept");
}

void GameSaveUtil::RefuseSave(SaveDataType slot, const std::function<void(bool)>& callback, const char* reason) {
    engine::LogSink::Write(engine::LogSeverity::Error, "Save slot " + SlotLabel(slot) + " not sent: " + reason);
    // Runs before Save returns, so callers must be ready for an immediate false.
    if (callback) callback(false);
}

void GameSaveUtil::SendSave(SaveDataType slot, const std::string& json, std::function<void(bool)> callback) {
    RecordHooks::SendSave(static_cast<int>(slot), json, std::move(callback));
}

bool GameSaveUtil::WriteLocal(std::string_view name, const std::string& json) {
    return FileUtility::Save(LocalFilePath(name), json);
}

// Empty text makes LoadFromLocal return nothing without logging an error.
std::string GameSaveUtil::ReadLocal(std::string_view name) { return FileUtility::Load(LocalFilePath(name)); }

void GameSaveUtil::LogUnreadableLocal(std::string_view name, const std::string& error) {
    engine::LogSink::Write(engine::LogSeverity::Error, "Local file " + LocalFilePath(name) +
                                                           " cannot be read (" + error + "); it counts as missing");
}
