#pragma once
// The album and the mail screens over the real game: the front yard's
// fixture (real server on loopback, the frame loop, the game manager) with
// a signed-in guest whose save slots are loaded, the icon atlases, and the
// host bridge answered by a scripted host so advertisements can be watched
// or fail. Album and letter states are set on the game manager directly;
// system mails are made on the server's storage and fetched with "reqMail".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "YardTest.h"
#include "engine/host/ScriptedHost.h"
#include "server/storage/GameRecords.h"

namespace screenstest {

class ScreensOverServer : public yardtest::YardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's switch for the second season, then "setting" read as the boot screen reads it.
    void SetServerSeason2(bool open);
    // The collection: one entry per story id (count heard, new mark).
    void SetCollection(const std::vector<Collect>& entries);
    static Collect Entry(int storyId, int count = 1, bool isNew = false) { return {storyId, count, isNew, false}; }
    // A letter due secondsAgo seconds ago on the game clock (negative: still ahead).
    void AddLetter(int letterId, std::int64_t secondsAgo, int status = 0);
    // A system mail for the guest, then "reqMail".
    std::int64_t CreateMail(const std::string& title, int wood, std::vector<server::ItemRecord> items);
    void FetchMails();
    // Advertisements: ready or not; the next one watched or failed.
    void SetAdReady(bool ready);
    void FinishAd(bool watched);

    int Wood() const;
    int BagCount(int itemId) const;
    // The toast on screen or waiting holds this text.
    static bool Toasted(const std::string& text);

    int uid_ = 0;
    std::shared_ptr<engine::host::ScriptedHost> host_;
};

}  // namespace screenstest
