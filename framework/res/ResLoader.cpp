/*
 * Collects records from ResMgr, loads those still waiting and gives its references back together.
 * Add2Load takes the references, LoadSync runs the strategy on the held records, and ReleaseAllRes
 * returns the references and asks ResMgr for a sweep. The strategy is set on allocation and
 * dropped on recycling.
 */
#include "framework/res/ResLoader.h"

#include <algorithm>

#include "framework/log/Log.h"
#include "framework/res/ResMgr.h"
#include "framework/res/SafeObjectPool.h"

// The loader must hold nothing when it is pooled, since Allocate sets only the strategy.
void ResLoader::Recycler::operator()(ResLoader* loader) const {
    if (!loader) return;
    loader->ReleaseAllRes();
    loader->mStrategy.reset();
    SafeObjectPool<ResLoader>::Instance().Recycle(std::unique_ptr<ResLoader>(loader));
}

ResLoader::Ptr ResLoader::Allocate(std::shared_ptr<IResLoaderStrategy> strategy) {
    // The raw pointer is handed over so that Recycler, not a plain delete, ends its use.
    Ptr loader(SafeObjectPool<ResLoader>::Instance().Allocate().release());
    loader->mStrategy = strategy ? std::move(strategy) : std::make_shared<DefaultLoaderStrategy>();
    return loader;
}

void ResLoader::Recycle2Cache(Ptr& loader) { loader.reset(); }

bool ResLoader::Holds(std::string_view assetName) const {
    return std::any_of(mResList.begin(), mResList.end(),
                       [&](const auto& res) { return res->AssetName() == assetName; });
}

void ResLoader::Add2Load(std::string_view assetName) {
    if (assetName.empty()) {
        Log::E("Res Name Is Null.");
        return;
    }
    // Adding a path again takes no second reference.
    if (Holds(assetName)) return;
    ResMgr* manager = ResMgr::Instance();
    if (!manager) return;
    if (std::shared_ptr<IRes> res = manager->GetRes(assetName, true)) AddRes2Array(res);
}

void ResLoader::AddRes2Array(const std::shared_ptr<IRes>& res) {
    res->Retain();
    mResList.push_back(res);
}

void ResLoader::LoadSync() {
    for (const auto& res : mResList) {
        if (res->State() == ResState::Waiting) mStrategy->LoadSync(*res);
    }
}

// Loads every waiting record the loader holds, not just this one. A built-in resource that failed
// stays held and Waiting, so the next call tries it again.
engine::Object* ResLoader::LoadSync(std::string_view assetName) {
    Add2Load(assetName);
    LoadSync();
    ResMgr* manager = ResMgr::Instance();
    std::shared_ptr<IRes> res = manager ? manager->GetRes(assetName, false) : nullptr;
    engine::Object* asset = res ? res->Asset() : nullptr;
    if (!asset) {
        Log::E("Failed to Load Res:" + std::string(assetName));
        return nullptr;
    }
    return asset;
}

engine::Object* ResLoader::LoadSync(std::string_view bundleName, std::string_view assetName) {
    (void)bundleName;
    // The bundle name plays no part, so a "Resources/" path still loads.
    return LoadSync(assetName);
}

void ResLoader::ReleaseAllRes() {
    if (mResList.empty()) return;
    std::vector<std::shared_ptr<IRes>> held;
    held.swap(mResList);
    for (const auto& res : held) res->Release();
    // Existing never creates a manager, so releasing a loader during shutdown does not bring one
    // back.
    if (ResMgr* manager = ResMgr::Existing()) manager->SetResMapDirty();
}
