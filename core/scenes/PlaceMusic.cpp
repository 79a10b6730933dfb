/*
 * Tests the conditions once, then leaves a coroutine on the caller's component to request the
 * track.
 */
#include "core/scenes/PlaceMusic.h"

#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "engine/core/routine/Waits.h"

namespace {

// The conditions are not tested again after the wait; the audio manager is looked up only then.
engine::Routine WaitThenPlay(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM("main");
}

}  // namespace

bool PlaceMusic::Allowed(bool needsNoVisitor) {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->HasTutorialed(kLastTutorial)) return false;
    if (!needsNoVisitor) return true;
    // Missing GameInfo counts as not allowed.
    return manager->GameInfo && manager->GameInfo->VState == 0;
}

void PlaceMusic::Start(engine::Component& holder, float waitSeconds, bool needsNoVisitor) {
    if (!Allowed(needsNoVisitor)) return;
    holder.StartCoroutine(WaitThenPlay(waitSeconds));
}
