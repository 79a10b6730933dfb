#pragma once
// The developer panel's chance tests: an outcome drawn many times, counted
// per outcome in the order each first came up, written as a JSON object.
// A request for more rolls than kMaxRolls makes kMaxRolls, so that a typo
// of extra zeros never holds the frame for seconds.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct OutcomeCounts {
    static constexpr int kMaxRolls = 100000;

    std::vector<std::pair<std::string, std::int64_t>> counts;
    int rolls = 0;         // rolls made
    bool capped = false;   // fewer than asked for

    // Rolls the outcome max(0, min(requested, kMaxRolls)) times.
    static OutcomeCounts Roll(int requested, const std::function<std::string()>& outcome);
    void Add(const std::string& outcome);
    // Indented JSON object, outcome to count; "{}" when nothing was rolled.
    std::string Json() const;
};

// The weather rolled on the calendar slot of the total game hour.
OutcomeCounts RollWeather(int requested, std::int64_t totalHour);
// The backyard's animal chance of the current calendar slot; false when the
// visitor sub-system is not there.
OutcomeCounts RollAnimal(int requested);
