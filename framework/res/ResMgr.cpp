/*
 * Keeps each record in a map for lookup by path and in a list for the sweep, so both must change
 * together. GetRes adds to both. Once marked dirty, the next Update removes the records that have
 * no references and are not loading.
 */
#include "framework/res/ResMgr.h"

#include "framework/log/Log.h"
#include "framework/res/ResFactory.h"

std::shared_ptr<IRes> ResMgr::GetRes(std::string_view assetName, bool createNew) {
    if (auto found = mResDictionary.find(assetName); found != mResDictionary.end()) return found->second;
    if (!createNew) {
        Log::I("createNew:{0}", createNew);
        return nullptr;
    }
    std::shared_ptr<IRes> res = ResFactory::Create(assetName);
    if (!res) return nullptr;
    mResDictionary.emplace(std::string(assetName), res);
    mResList.push_back(res);
    return res;
}

void ResMgr::Update() {
    if (!mIsResMapDirty) return;
    RemoveUnusedRes();
}

void ResMgr::RemoveUnusedRes() {
    mIsResMapDirty = false;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = mResList.size(); i-- > 0;) {
        // This copy keeps the record alive, and its name readable, until both containers have
        // dropped it.
        const std::shared_ptr<IRes> res = mResList[i];
        if (res->RefCount() > 0 || res->State() == ResState::Loading) continue;
        if (!res->ReleaseRes()) continue;
        mResList.erase(mResList.begin() + static_cast<std::ptrdiff_t>(i));
        mResDictionary.erase(res->AssetName());
    }
}
