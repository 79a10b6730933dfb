#pragma once
// The play time as the developer panel shows it: "HH:MM:SS - Nday", hours
// of the day, then the day number counted from 1.
#include <cstdint>
#include <string>

std::string PlayTimeText(std::int64_t elapsedSeconds);
