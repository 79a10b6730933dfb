/*
 * Higher values let more through; the logger's comparisons rely on this order.
 */
#pragma once

enum class LogLevel : int {
    None = 0,
    Exception = 1,
    Error = 2,
    Warning = 3,
    Normal = 4,
    Max = 5,
};
