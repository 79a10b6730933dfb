#pragma once
// The game manager's suites run a frame loop (manual clock) on the game's own
// templates and packed tables, with a main scene that holds a game manager,
// and a scripted save path: every save waits in saves() until the test
// answers it, as the server would.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/records/SaveDataType.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/util/Payload.h"
#include "framework/events/GameSystemEvents.h"

namespace gametest {

struct PendingSave {
    int slot = 0;
    std::string json;
    std::function<void(bool)> done;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the main scene, whose game manager wakes.
    GameManager& Wake();
    // Wake, the sign-in data (slot texts as set), InitGameData and frames
    // until GameInitOver; fails the test when it never comes.
    GameManager& StartUp();
    GameManager* Game() const { return GameManager::Instance(); }

    void Step(int frames = 1);
    // The slot's text in the sign-in data.
    void SetSlot(SaveDataType slot, std::string text);

    // Saves sent so far (answered ones included), and those of one slot.
    std::vector<PendingSave>& saves() { return saves_; }
    std::vector<PendingSave*> SavesOf(SaveDataType slot);
    // Answers a save as the server would.
    void Answer(PendingSave& save, bool saved);

    // Counts the events of an id from now on.
    void Watch(GameSystemEvents id);
    int Seen(GameSystemEvents id) const;
    const std::vector<engine::Payload>& PayloadsOf(GameSystemEvents id) const;

    // The next random draws, in order; later draws give the range's low end.
    void QueueDraws(std::initializer_list<int> draws);

    std::unique_ptr<engine::Application> app_;
    std::filesystem::path dir_;

private:
    void ResetProcessState();

    std::vector<PendingSave> saves_;
    std::deque<int> draws_;
    std::vector<std::pair<int, std::vector<engine::Payload>>> seen_;
    engine::LogCapture quiet_;
};

}  // namespace gametest
