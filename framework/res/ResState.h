/*
 * Stages of a record's load; a failed load returns to Waiting.
 */
#pragma once
#include <cstdint>

enum class ResState : std::int16_t {
    Waiting = 0,
    Loading = 1,
    Ready = 2,
};
