/*
 * Loads the tutorial record at start, and answers and extends the list of completed tutorials in
 * the live state record.
 */
#include "core/game/systems/TutorialSystem.h"

#include <algorithm>

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"

void TutorialSystem::OnSingletonInit() {
    // A save that yields no record leaves a default one.
    _TutorialDetail = GameSaveUtil::Load<TutorialDetail>(SaveDataType::Tutorial).value_or(TutorialDetail{});
}

bool TutorialSystem::HasTutorialed(int id) const {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->GameInfo) return false;
    const auto& list = game->GameInfo->tutoialList;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void TutorialSystem::CompleteTutorial(int id) {
    GameManager* game = GameManager::Instance();
    // The check for a listed id keeps the list free of duplicates and spares a needless save.
    if (!game || !game->GameInfo || HasTutorialed(id)) return;
    game->GameInfo->tutoialList.push_back(id);
    game->SaveGameInfo();
}
