/*
 * Joins the reference count of SimpleRC to the IRes interface and holds the fields that a concrete
 * record fills in. A subclass supplies LoadSync, which moves the state, stores the asset and then
 * calls NotifyListeners. When the last reference goes, SimpleRC calls back into OnZeroRef.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "framework/res/IRes.h"
#include "framework/res/SimpleRC.h"

class AbstractRes : public SimpleRC, public IRes {
public:
    const std::string& AssetName() const override { return mAssetName; }
    const std::string& OwnerBundleName() const override { return mOwnerBundleName; }
    ResState State() const override { return mResState; }
    engine::Object* Asset() const override { return mAsset.Get(); }
    // Qualified because the plain name would call this override again without end.
    int RefCount() const override { return SimpleRC::RefCount(); }
    void Retain() override { SimpleRC::Retain(); }
    void Release() override { SimpleRC::Release(); }
    bool ReleaseRes() override;
    void RegisteResListener(Listener listener) override;

    // Back to a blank record before it returns to its pool.
    virtual void OnRecycled();

protected:
    void SetAssetName(std::string name) { mAssetName = std::move(name); }
    void SetState(ResState state) { mResState = state; }
    void SetAsset(engine::Object* asset) { mAsset = asset; }
    void NotifyListeners(bool ok);
    void OnZeroRef() override;
    // Whether the asset is an object template, which the engine keeps itself.
    bool AssetIsTemplate() const;

    std::string mAssetName;
    std::string mOwnerBundleName;
    ResState mResState = ResState::Waiting;
    engine::Ref<engine::Object> mAsset;
    // Callbacks waiting for the next load result; emptied as they are called.
    std::vector<Listener> mResListener;
};
