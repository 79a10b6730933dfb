/*
 * Loads a record's asset from the built-in resources in one blocking call. The state goes from
 * Waiting to Loading, then to Ready, or back to Waiting on failure so that a later call can try
 * again. Listeners hear the result after the state is set.
 */
#include "framework/res/InternalRes.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "framework/log/Log.h"

bool InternalRes::LoadSync() {
    // A call made while the load is running gets false.
    if (mResState != ResState::Waiting) return mResState == ResState::Ready;
    if (mAssetName.empty()) return false;
    mResState = ResState::Loading;
    // The prefix has 10 characters: "Resources/ui/panel" gives "ui/panel", and the bare prefix
    // gives an empty path, which fails below.
    const std::string shortPath =
        mAssetName.size() >= kPrefix.size() ? mAssetName.substr(kPrefix.size()) : std::string();
    engine::Object* asset = nullptr;
    if (engine::Application* application = engine::Application::TryCurrent(); application && !shortPath.empty()) {
        asset = application->resources().LoadTemplate(shortPath);
    }
    if (!asset) {
        Log::E("Failed to Load Asset From Resources:" + shortPath);
        mResState = ResState::Waiting;
        NotifyListeners(false);
        return false;
    }
    mAsset = asset;
    mResState = ResState::Ready;
    NotifyListeners(true);
    return true;
}
