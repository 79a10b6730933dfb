#pragma once
// Small readers of the game state that the house's files share.
#include <functional>
#include <string>
#include <utility>

#include "core/game/GameManager.h"
#include "core/records/StateTypes.h"
#include "core/scenes/SceneCanvas.h"
#include "core/tables/DocModel.h"
#include "engine/core/object/Ref.h"

namespace house {

inline GameSystemInfo* Info() {
    GameManager* game = GameManager::Instance();
    return game && game->GameInfo ? &*game->GameInfo : nullptr;
}

inline bool VisitorPresent() {
    const GameSystemInfo* info = Info();
    return info && info->VState == static_cast<int>(VisitorStateType::Exist);
}

inline OldManStateType OldManNow() {
    const GameSystemInfo* info = Info();
    return info ? static_cast<OldManStateType>(info->OMState) : OldManStateType::Idle;
}

inline bool OldManBusy() {
    const OldManStateType state = OldManNow();
    return state == OldManStateType::Work || state == OldManStateType::Rest;
}

inline void SetShown(engine::Component* part, bool shown) {
    if (part && part->gameObject()) part->gameObject()->SetActive(shown);
}

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// One of the house scene's world-space tips.
inline void SetTip(engine::Ref<engine::Image> SceneCanvas::*tip, bool shown) {
    SceneCanvas* canvas = SceneCanvas::Instance();
    if (engine::Image* image = canvas ? (canvas->*tip).Get() : nullptr) image->gameObject()->SetActive(shown);
}

// Switches a tip's picture on or off, leaving whether it is shown to its own state.
inline void SetTipEnabled(engine::Ref<engine::Image> SceneCanvas::*tip, bool enabled) {
    SceneCanvas* canvas = SceneCanvas::Instance();
    if (engine::Image* image = canvas ? (canvas->*tip).Get() : nullptr) image->SetEnabled(enabled);
}

inline std::string Doc(int id) { return DocModel::Instance().GetDocFastById(id); }

// A callable that runs only while the object behind the handle lives.
template <class T, class F>
auto WhileAlive(T* owner, F f) {
    return [self = engine::Ref<T>(owner), f = std::move(f)](auto&&... args) {
        if (T* live = self.Get()) f(*live, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace house
