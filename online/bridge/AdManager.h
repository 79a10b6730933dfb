#pragma once
// Rewarded advertisements through the host. While one is requested and until
// its result arrives the music holds and the reload time is 300 seconds, so
// the time spent watching does not restart the game.
#include <functional>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class AdManager : public engine::Component {
public:
    static AdManager* Instance() { return instance_.Get(); }

    void Init() {}
    // The player may still watch one (GameManager::adtotaltimes above 0) and
    // the host has one loaded.
    bool IsReady() const;
    // Between the host's messages that an advertisement opened and closed.
    bool IsShowing() const;
    void ShowAd(std::function<void(bool watched)> callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AdManager> instance_;
};
