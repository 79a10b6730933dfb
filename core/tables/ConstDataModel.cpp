/*
 * Looks up constants by id; the three typed getters share Require(), which logs a missing row, and
 * then substitute a zero or empty value.
 */
#include "core/tables/ConstDataModel.h"

// Null for a missing id, so callers test the result before reading a column.
const ConstData* ConstDataModel::Require(int id) const {
    const ConstData* row = FindById(id);
    if (!row) engine::LogSink::Write(engine::LogSeverity::Error, "ConstData id " + std::to_string(id) + " is missing");
    return row;
}

int ConstDataModel::GetInt(int id) const {
    const ConstData* row = Require(id);
    return row ? row->valueInt : 0;
}

float ConstDataModel::GetFloat(int id) const {
    const ConstData* row = Require(id);
    return row ? row->valueFloat : 0.0f;
}

std::string ConstDataModel::GetString(int id) const {
    const ConstData* row = Require(id);
    return row ? row->valueString : std::string();
}
