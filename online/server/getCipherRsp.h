#pragma once
// The answer of the cipher-key request.
#include <string>

#include "engine/json/Record.h"

struct getCipherRsp {
    int result = 0;      // not tested
    std::string cipher;  // the key as hexadecimal digits, two per byte
};
ENGINE_JSON_RECORD(getCipherRsp, result, cipher)
