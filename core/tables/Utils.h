#pragma once
// The random helpers of the table rules, and two small utilities.
#include <optional>
#include <span>
#include <string>

#include "core/tables/FileUtility.h"
#include "engine/base/LogSink.h"

class Utils {
public:
    // A per-mille chance: a draw from 0 to 999 below the constant's value.
    static bool GetPrize(int constantId);

    // The index picked by weight: running sums of the weights, a draw from 0
    // to the total - 1, the first index whose sum exceeds the draw. -1, after
    // a logged error, for an empty list or one whose weights sum to nothing.
    static int GetRandomByWeight(std::span<const int> weights);

    static bool EqualsTo(float a, float b, float epsilon);

    // The record in a local UTF-8 file, or nothing after a logged error.
    template <class T>
    static std::optional<T> GetJsonData(const std::string& path);
};

template <class T>
std::optional<T> Utils::GetJsonData(const std::string& path) {
    if (!FileUtility::ExistsFile(path)) {
        engine::LogSink::Write(engine::LogSeverity::Error,
                               "[ GetJsonData file path no exist! ]  file path : " + path);
        return std::nullopt;
    }
    std::string error;
    T record{};
    if (!engine::json::ReadRecord(FileUtility::Load(path), record, &error)) {
        engine::LogSink::Write(engine::LogSeverity::Error, "[ GetJsonData ] " + path + ": " + error);
        return std::nullopt;
    }
    return record;
}
