#pragma once
// Makes the resource record that suits a path: a built-in resource for
// "Resources/..." paths. Asset bundles, network and local images are not
// built; their paths find no record.
#include <memory>
#include <string_view>

#include "framework/res/IRes.h"

class ResFactory {
public:
    // Null, with an error line, when no kind of record serves the path.
    static std::shared_ptr<IRes> Create(std::string_view assetName);

private:
    static void InitPools();
};
