#pragma once
// What the story player asks of the game manager and the house scene, which
// the game installs at start-up (one line each):
//
//   StoryHooks::hasCollected = [](int id) { return GameManager::Instance()->HasCollected(id); };
//   StoryHooks::confirmInAdvance = [] { GameManager::Instance()->ConfirmInAdvance(); };
//   StoryHooks::saveStoryEnding = [](int ending) { GameManager::Instance()->SaveStoryEnding(ending); };
//   StoryHooks::showSceneTips = [](bool on) { if (SceneCanvas* c = SceneCanvas::Instance()) c->gameObject()->SetActive(on); };
//
// The completion itself goes out on the event bus (CompleteTheDialogue).
// Without a hook: nothing is collected, nothing is confirmed or saved, and
// there is no tip canvas to hide.
#include <functional>

struct StoryHooks {
    // The story is in the album (not only counted in advance).
    static inline std::function<bool(int storyId)> hasCollected;
    // Counts the pending visitor's story in the server's copy of the album.
    static inline std::function<void()> confirmInAdvance;
    // Queues the visitor's ending letter.
    static inline std::function<void(int endingId)> saveStoryEnding;
    // Hides (false) or shows (true) the house's world-space tip canvas.
    static inline std::function<void(bool visible)> showSceneTips;

    static bool HasCollected(int storyId) { return hasCollected ? hasCollected(storyId) : false; }
    static void ConfirmInAdvance() {
        if (confirmInAdvance) confirmInAdvance();
    }
    static void SaveStoryEnding(int endingId) {
        if (saveStoryEnding) saveStoryEnding(endingId);
    }
    static void ShowSceneTips(bool visible) {
        if (showSceneTips) showSceneTips(visible);
    }

    static void Reset() {
        hasCollected = nullptr;
        confirmInAdvance = nullptr;
        saveStoryEnding = nullptr;
        showSceneTips = nullptr;
    }
};
