#pragma once
// Records written as indented JSON (the sign-in report handed to the host).
#include <string>

#include "engine/json/RecordSerializer.h"

class SerializeHelper {
public:
    template <class T>
    static std::string ToJson(const T& record) {
        return engine::json::WriteRecordIndented(record);
    }
};
