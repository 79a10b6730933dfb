#pragma once
// A resource among the engine's built-in resources, named "Resources/<path>".
#include <string>

#include "framework/res/AbstractRes.h"

class InternalRes : public AbstractRes {
public:
    static constexpr std::string_view kPrefix = "Resources/";

    void Init(std::string assetName) { SetAssetName(std::move(assetName)); }
    bool LoadSync() override;
};
