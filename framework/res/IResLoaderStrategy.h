#pragma once
#include "framework/res/IRes.h"

// How a loader loads the records it holds.
class IResLoaderStrategy {
public:
    virtual ~IResLoaderStrategy() = default;
    virtual bool LoadSync(IRes& res) { return res.LoadSync(); }
};

class DefaultLoaderStrategy final : public IResLoaderStrategy {};
