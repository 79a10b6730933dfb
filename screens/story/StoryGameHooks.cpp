/*
 * Fills the story hooks with lambdas that look up the game manager or canvas when they run, not
 * when they are installed, so a manager replaced later is still found. Without a manager,
 * hasCollected answers false.
 */
#include "screens/story/StoryGameHooks.h"

#include "core/game/GameManager.h"
#include "core/scenes/SceneCanvas.h"
#include "engine/core/object/GameObject.h"
#include "screens/story/StoryHooks.h"

void InstallStoryGameHooks() {
    StoryHooks::hasCollected = [](int storyId) {
        const GameManager* game = GameManager::Instance();
        return game && game->HasCollected(storyId);
    };
    StoryHooks::confirmInAdvance = [] {
        if (GameManager* game = GameManager::Instance()) game->ConfirmInAdvance();
    };
    StoryHooks::saveStoryEnding = [](int endingId) {
        if (GameManager* game = GameManager::Instance()) game->SaveStoryEnding(endingId);
    };
    StoryHooks::showSceneTips = [](bool visible) {
        SceneCanvas* canvas = SceneCanvas::Instance();
        // The canvas may exist without a game object, so both are checked.
        if (canvas && canvas->gameObject()) canvas->gameObject()->SetActive(visible);
    };
}
