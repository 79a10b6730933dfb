#pragma once

#include "assets/AssetChecks.h"

#include <gtest/gtest.h>

#include <numeric>

namespace assets_check {

inline std::filesystem::path AssetsRoot() { return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets"; }
// The place scenes the build generates from assets/Places.
inline std::filesystem::path GeneratedScenes() { return std::filesystem::path(WOODCARVER_SCENES_ROOT) / "Scenes"; }

// The shipped data set, read once for the whole suite.
inline const DataSet& ShippedData() {
    static const DataSet data = DataSet::Load(AssetsRoot() / "Data");
    return data;
}

inline std::string Join(const Problems& problems) {
    return std::accumulate(problems.begin(), problems.end(), std::string{},
                           [](std::string all, const std::string& line) { return all + "\n  " + line; });
}

}  // namespace assets_check
