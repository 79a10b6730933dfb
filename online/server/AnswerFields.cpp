/*
 * Reads checked values out of one parsed answer. A failed read returns nothing and clears ok_,
 * which no later read sets again. Optional and SaveData also return nothing for an absent member,
 * so a handler has to test Ok() after its reads instead of relying on the returned values alone.
 */
#include "online/server/AnswerFields.h"

#include "core/records/GameSystemInfo.h"
#include "engine/json/JsonAccess.h"
#include "engine/json/RecordSerializer.h"
#include "online/server/ServerAnswer.h"

void AnswerFields::Fail(std::string_view key) {
    if (ok_) ServerAnswer::LogMalformed(endpoint_, key);
    ok_ = false;
}

std::optional<std::int32_t> AnswerFields::Read(std::string_view key, std::int32_t min, std::int32_t max) {
    const std::optional<std::int32_t> value = engine::json::GetInt32(answer_, key);
    // Both bounds are inclusive: with the default range, 0 passes and -1 fails the whole answer.
    if (!value || *value < min || *value > max) {
        Fail(key);
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> AnswerFields::Require(std::string_view key, std::int32_t min, std::int32_t max) {
    return Read(key, min, max);
}

std::optional<std::int32_t> AnswerFields::Optional(std::string_view key, std::int32_t min, std::int32_t max) {
    // Has counts a JSON null as absent, so a null member here leaves ok_ as it was.
    if (!ServerAnswer::Has(answer_, key)) return std::nullopt;
    return Read(key, min, max);
}

bool EveryEntryHolds(const engine::json::JsonValue& list, std::initializer_list<std::string_view> keys) {
    // An empty array passes the loop below, so Items returns an empty list for it, not a failure.
    if (!list.is_array()) return false;
    for (const engine::json::JsonValue& entry : list) {
        if (!entry.is_object()) return false;
        for (const std::string_view key : keys) {
            if (!ServerAnswer::Has(entry, key)) return false;
        }
    }
    return true;
}

bool AreSoundItems(const std::vector<Attachment>& items) {
    for (const Attachment& item : items) {
        if (item.itemid <= 0 || item.num < 0) return false;
    }
    return true;
}

std::optional<std::vector<Attachment>> AnswerFields::Items(std::string_view key) {
    const engine::json::JsonValue* member = engine::json::Find(answer_, key);
    std::vector<Attachment> items;
    // The order matters: the pointer is tested before it is dereferenced, the keys are checked on
    // the JSON, and the ranges are checked last, on the converted records.
    if (!member || !EveryEntryHolds(*member, {"itemid", "num"}) || !engine::json::FromValue(*member, items) ||
        !AreSoundItems(items)) {
        Fail(key);
        return std::nullopt;
    }
    return items;
}

std::optional<std::string> AnswerFields::SaveData() {
    if (!ServerAnswer::Has(answer_, "saveData")) return std::nullopt;
    const std::optional<std::string> text = engine::json::GetString(answer_, "saveData");
    if (!text) {
        Fail("saveData");
        return std::nullopt;
    }
    if (text->empty()) return std::nullopt;
    // This record only proves that the text can be read. It is dropped afterwards, and the caller
    // gets the original text.
    GameSystemInfo state;
    if (!engine::json::ReadRecord(*text, state)) {
        Fail("saveData");
        return std::nullopt;
    }
    return text;
}
