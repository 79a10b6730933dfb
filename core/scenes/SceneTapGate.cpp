/*
 * Answers from the fade flag and the game manager's masks, testing the general blocks before the
 * kind list.
 */
#include "core/scenes/SceneTapGate.h"

#include <algorithm>

#include "core/game/GameManager.h"
#include "core/scenes/FadeCtrl.h"

bool SceneTapGate::Accepts(NPCType kind) {
    if (FadeCtrl::Fading || GameManager::ClickEventMasked()) return false;
    const auto& mask = GameManager::EventMask;
    return mask.empty() || std::find(mask.begin(), mask.end(), kind) != mask.end();
}
