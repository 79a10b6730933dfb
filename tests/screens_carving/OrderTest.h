#pragma once
// A signed-in guest over the real server with the old man free, the places
// loaded and the game manager holding a state record of level 1: the ground
// for the carving screen and the bag. Items are granted on the server and
// handed to the client as an answer would; events are counted; the log is
// kept for lines the screens write.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YardTest.h"
#include "core/records/Attachment.h"
#include "engine/base/LogSink.h"
#include "framework/events/GameSystemEvents.h"

namespace ordertest {

class OrderTest : public yardtest::YardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The idle record the game starts from (level 1, old man free).
    static GameSystemInfo IdleRecord();
    // Items into the server's bag and the client's, as an answer brings them.
    void Grant(const std::vector<Attachment>& items);
    // The server's wood and bag.
    int ServerWood();
    int ServerItems(int itemId);
    // Ledger rows of one reason.
    int LedgerRows(const std::string& reason);
    // The old man's state in the server's copy of the state record.
    void ServerOldMan(int state);

    // How often the event was sent since the first call for it.
    int Count(GameSystemEvents id);
    // Whether a sound whose name holds the fragment has been played.
    bool Played(const std::string& fragment) const;
    std::size_t PlayedCount(const std::string& fragment) const;
    // The toast lines shown or waiting.
    std::vector<std::string> Toasts() const;
    void ClickOk();
    void ClickCancel();

    int uid_ = 0;
    engine::LogCapture log_;

private:
    std::map<int, std::shared_ptr<int>> counters_;
};

}  // namespace ordertest
