/*
 * Matches the path's prefix to a kind of record, takes a blank record from that kind's pool and
 * names it; the shared handle returns it there when the last holder lets go.
 */
#include "framework/res/ResFactory.h"

#include <string>

#include "framework/log/Log.h"
#include "framework/res/InternalRes.h"
#include "framework/res/SafeObjectPool.h"

void ResFactory::InitPools() {
    static const bool initialised = [] {
        Log::I("Init[ResFactory]");
        // Keeps up to 20 spare records and makes none in advance; the static makes this run once.
        SafeObjectPool<InternalRes>::Instance().Init(20, 0);
        return true;
    }();
    (void)initialised;
}

std::shared_ptr<IRes> ResFactory::Create(std::string_view assetName) {
    InitPools();
    if (assetName.starts_with(InternalRes::kPrefix)) {
        std::shared_ptr<InternalRes> res = SafeObjectPool<InternalRes>::Instance().AllocateShared();
        res->Init(std::string(assetName));
        return res;
    }
    Log::E("Failed to Create Res. Not Find AssetData:" + std::string(assetName));
    return nullptr;
}
