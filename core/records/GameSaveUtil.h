#pragma once
// Save slots out to the server and in from the sign-in answer, and small
// local files (the local settings record).
//
// A slot text the server holds but that does not read as its record is never
// treated as a new player's: Read reports it as Unreadable, and Save refuses
// to write over it, so the server's copy survives until it is repaired or a
// readable copy arrives. Local files that do not parse read as missing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/LoadAllData.h"
#include "core/records/SaveDataType.h"
#include "engine/json/RecordSerializer.h"

enum class SlotState {
    Empty,       // never written (or the answer has no such slot)
    Ready,       // read into the record
    Unreadable,  // text present but not the record's JSON: keep the server's copy
};

template <class T>
struct SlotRead {
    SlotState state = SlotState::Empty;
    std::optional<T> record;
    std::string error;  // why an Unreadable slot failed
};

class GameSaveUtil {
public:
    // The last sign-in data answer.
    static inline LoadAllData AllData;

    // Logs the record's JSON and hands it to the server. The callback gets
    // true when the server stored it and false after a failure; nothing is
    // sent, and the callback gets false, when the held copy of the slot is
    // unreadable or the number is no slot.
    template <class T>
    static void Save(const T& record, SaveDataType slot, std::function<void(bool)> callback = {});

    // The slot's record, or nothing when the slot is empty or unreadable.
    template <class T>
    static std::optional<T> Load(SaveDataType slot);

    // Like Load, telling an empty slot from an unreadable one.
    template <class T>
    static SlotRead<T> Read(SaveDataType slot);

    // saveDataPath + name + ".bytes", replacing the whole file at once.
    template <class T>
    static bool SaveToLocal(const T& record, std::string_view name);

    // Nothing for a missing or empty file, or one that does not parse.
    template <class T>
    static std::optional<T> LoadFromLocal(std::string_view name);

    // The persistent data folder followed by "/TGameSave/".
    static std::string saveDataPath();
    static std::string LocalFilePath(std::string_view name);

private:
    // The slot's text ("" when the answer is too short to hold it), or
    // nothing (logged) for a number that is no slot.
    static std::optional<std::string> SlotText(SaveDataType slot, bool reading);
    static void LogSave(SaveDataType slot, const std::string& json);
    static void LogUnreadableSlot(SaveDataType slot, const std::string& error);
    static void RefuseSave(SaveDataType slot, const std::function<void(bool)>& callback, const char* reason);
    static void SendSave(SaveDataType slot, const std::string& json, std::function<void(bool)> callback);
    static bool WriteLocal(std::string_view name, const std::string& json);
    static std::string ReadLocal(std::string_view name);
    static void LogUnreadableLocal(std::string_view name, const std::string& error);
};

template <class T>
SlotRead<T> GameSaveUtil::Read(SaveDataType slot) {
    SlotRead<T> result;
    const auto text = SlotText(slot, true);
    if (!text || text->empty()) return result;
    T record{};
    if (!engine::json::ReadRecord(*text, record, &result.error)) {
        result.state = SlotState::Unreadable;
        LogUnreadableSlot(slot, result.error);
        return result;
    }
    result.state = SlotState::Ready;
    result.record = std::move(record);
    return result;
}

template <class T>
std::optional<T> GameSaveUtil::Load(SaveDataType slot) {
    return Read<T>(slot).record;
}

template <class T>
void GameSaveUtil::Save(const T& record, SaveDataType slot, std::function<void(bool)> callback) {
    const auto held = SlotText(slot, false);
    if (!held) {
        RefuseSave(slot, callback, "there is no such slot");
        return;
    }
    if (!held->empty()) {
        T probe{};
        if (!engine::json::ReadRecord(*held, probe)) {
            RefuseSave(slot, callback, "the server's copy cannot be read and must not be overwritten");
            return;
        }
    }
    const std::string json = engine::json::WriteRecord(record);
    LogSave(slot, json);
    SendSave(slot, json, std::move(callback));
}

template <class T>
bool GameSaveUtil::SaveToLocal(const T& record, std::string_view name) {
    return WriteLocal(name, engine::json::WriteRecord(record));
}

template <class T>
std::optional<T> GameSaveUtil::LoadFromLocal(std::string_view name) {
    const std::string text = ReadLocal(name);
    if (text.empty()) return std::nullopt;
    std::string error;
    T record{};
    if (!engine::json::ReadRecord(text, record, &error)) {
        LogUnreadableLocal(name, error);
        return std::nullopt;
    }
    return record;
}
