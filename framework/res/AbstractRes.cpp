/*
 * Keeps the shared part of a resource record: its asset, its load state and the listeners waiting
 * for a result. Listeners are held until a load ends and are then called once. When the last
 * reference goes the asset may be let go, while ReleaseRes empties the record for removal.
 */
#include "framework/res/AbstractRes.h"

#include "engine/core/object/GameObject.h"

bool AbstractRes::AssetIsTemplate() const {
    const auto* object = dynamic_cast<const engine::GameObject*>(mAsset.Get());
    return object && object->IsTemplate();
}

void AbstractRes::OnZeroRef() {
    // Templates belong to the engine's resource cache; anything else is let go.
    if (mResState == ResState::Ready && !AssetIsTemplate()) mAsset = nullptr;
}

// The reference count is not checked here; ResMgr does that before it calls. Listeners still
// waiting are dropped without a call.
bool AbstractRes::ReleaseRes() {
    if (mResState == ResState::Loading) return false;
    mAsset = nullptr;
    mResState = ResState::Waiting;
    mResListener.clear();
    return true;
}

void AbstractRes::RegisteResListener(Listener listener) {
    if (!listener) return;
    if (mResState == ResState::Ready) {
        listener(true, *this);
        return;
    }
    mResListener.push_back(std::move(listener));
}

void AbstractRes::NotifyListeners(bool ok) {
    // Swapped out first, so a listener that registers another one cannot disturb this loop.
    std::vector<Listener> listeners;
    listeners.swap(mResListener);
    for (auto& listener : listeners) listener(ok, *this);
}

void AbstractRes::OnRecycled() {
    ResetRefCount();
    mAssetName.clear();
    mOwnerBundleName.clear();
    mResState = ResState::Waiting;
    mAsset = nullptr;
    mResListener.clear();
}
