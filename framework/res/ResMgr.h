#pragma once
// Every resource record by path, each loaded once and shared by the loaders
// that hold it. Records nobody holds any more are dropped in the next frame.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/res/IRes.h"
#include "framework/singleton/MonoSingleton.h"

class ResMgr : public MonoSingleton<ResMgr> {
public:
    // The record for the path; made and registered when absent and createNew is set.
    std::shared_ptr<IRes> GetRes(std::string_view assetName, bool createNew);
    void SetResMapDirty() { mIsResMapDirty = true; }
    bool IsResMapDirty() const { return mIsResMapDirty; }
    std::size_t ResCount() const { return mResList.size(); }

protected:
    void Update() override;

private:
    void RemoveUnusedRes();

    std::map<std::string, std::shared_ptr<IRes>, std::less<>> mResDictionary;
    std::vector<std::shared_ptr<IRes>> mResList;
    bool mIsResMapDirty = false;
};
