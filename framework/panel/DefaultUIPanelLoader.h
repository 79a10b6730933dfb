/*
 * Takes a ResLoader from the pool when constructed, loads templates through it synchronously and
 * hands it back in Unload. Without a ResLoader both loads return null.
 */
#pragma once
// One per panel: the pooled loader that holds the panel's template record.
#include "framework/panel/IUIPanelLoader.h"
#include "framework/res/ResLoader.h"

class DefaultUIPanelLoader final : public IUIPanelLoader {
public:
    DefaultUIPanelLoader() : mResLoader(ResLoader::Allocate()) {}

    engine::GameObject* LoadPanelPrefab(std::string_view panelName) override {
        return mResLoader ? mResLoader->LoadSync<engine::GameObject>(panelName) : nullptr;
    }
    engine::GameObject* LoadPanelPrefab(std::string_view assetBundleName, std::string_view panelName) override {
        if (!mResLoader) return nullptr;
        // This overload yields a general resource, so the cast gives null when the named one is
        // not a GameObject.
        return dynamic_cast<engine::GameObject*>(mResLoader->LoadSync(assetBundleName, panelName));
    }
    void Unload() override { ResLoader::Recycle2Cache(mResLoader); }

    bool IsLoaded() const { return static_cast<bool>(mResLoader); }

private:
    ResLoader::Ptr mResLoader;
};
