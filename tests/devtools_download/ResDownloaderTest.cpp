/*
 * Runs the resource download queue against a test peer and checks the order and the results of its
 * tasks. Tasks write their callbacks into one journal owned by the fixture, so comparing the whole
 * journal catches a missing, repeated or misplaced call. The queue is a singleton that is stepped
 * by frames: routes are served first, tasks are added next, and only stepping lets them finish.
 * Stalled routes hold a transfer open until the peer is released, which gives a test time to
 * change the queue around it.
 */
#include "DownloadTest.h"

namespace downloadtest {
namespace {

// A task that writes what happens to it into a shared journal.
class JournalTask : public IDownloadTask {
public:
    // Keeps a reference to the journal, so the journal has to outlive the task, even when the
    // queue still holds it.
    JournalTask(std::vector<std::string>& journal, std::string path, std::string url, bool need = true)
        : journal_(journal), path_(std::move(path)), url_(std::move(url)), need_(need) {}

    std::string LocalResPath() const override { return path_; }
    std::string Url() const override { return url_; }
    bool NeedDownload() const override { return need_; }
    // Deletes nothing and only notes the moment. In the journals below this entry comes before the
    // result of a task that got as far as a transfer, and is absent for one turned down earlier.
    void DeleteOldResFile() override { journal_.push_back(path_ + " delete old"); }
    void OnDownLoadResult(bool success) override { journal_.push_back(path_ + (success ? " true" : " false")); }

private:
    std::vector<std::string>& journal_;
    std::string path_;
    std::string url_;
    bool need_;
};

class ResDownloaderTest : public DownloadTest {
protected:
    ResDownloader& Queue() { return *ResDownloader::Instance(); }
    ResDownloader::TaskPtr Task(const std::string& path, const std::string& url, bool need = true) {
        return std::make_shared<JournalTask>(journal_, path, url, need);
    }
    // Both halves are needed: the running task is not part of WaitingCount, so a zero count alone
    // may still mean a transfer is under way.
    bool Drained() { return !Queue().DownloadingTask() && Queue().WaitingCount() == 0; }

    std::vector<std::string> journal_;
};

TEST_F(ResDownloaderTest, TheNewestWaitingTaskIsServedFirst) {
    for (const char* name : {"a", "b", "c"}) peer_.Serve(std::string("/") + name, Route{.body = Payload(2000)});
    // All three in one frame: "a" takes the idle downloader, then "c" before "b".
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(Queue().AddDownloadTask(Task(std::string(name) + ".bin", peer_.Url(std::string("/") + name))));
    }
    ASSERT_TRUE(StepUntil([&] { return Drained(); }));
    EXPECT_EQ(journal_, (std::vector<std::string>{"a.bin delete old", "a.bin true", "c.bin delete old", "c.bin true",
                                                  "b.bin delete old", "b.bin true"}));
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(ReadFile(In(std::string(name) + ".bin")) == Payload(2000));
}

// Every way a task can end tells it once, and the queue goes on with the next.
TEST_F(ResDownloaderTest, TheQueueGoesOnAfterEveryOutcome) {
    peer_.Serve("/good", Route{.body = Payload(1500)});
    peer_.Serve("/missing", Route{.status = 404, .reason = "Not Found"});
    // Announces 2000000 bytes but carries 100, and the next line puts the device on mobile data.
    // The journal expects this task to drop its old file and then end false.
    peer_.Serve("/big", Route{.body = Payload(100), .announcedLength = 2000000});
    engine::Device::SetReachability(engine::NetworkReachability::ViaMobileData);
    engine::LogCapture log;
    // Served last in, first out: bottom to top.
    const std::vector<ResDownloader::TaskPtr> tasks = {
        Task("good.bin", peer_.Url("/good")),
        Task("big.bin", peer_.Url("/big")),
        Task("unneeded.bin", peer_.Url("/good"), false),
        Task("missing.bin", peer_.Url("/missing")),
        Task("../outside.bin", peer_.Url("/good")),
        Task("ftp.bin", "ftp://127.0.0.1/good"),
    };
    // Added while the first one holds the downloader, so the order is the queue's.
    peer_.Serve("/first", Route{.body = Payload(100)});
    ASSERT_TRUE(Queue().AddDownloadTask(Task("first.bin", peer_.Url("/first"))));
    for (const auto& task : tasks) ASSERT_TRUE(Queue().AddDownloadTask(task));
    ASSERT_TRUE(StepUntil([&] { return Drained(); }));
    // The ftp, outside and unneeded tasks end false with no "delete old" before it: they are
    // turned down before the old file is touched.
    EXPECT_EQ(journal_, (std::vector<std::string>{"first.bin delete old", "first.bin true", "ftp.bin false",
                                                  "../outside.bin false", "missing.bin delete old",
                                                  "missing.bin false", "unneeded.bin false", "big.bin delete old",
                                                  "big.bin false", "good.bin delete old", "good.bin true"}));
    EXPECT_TRUE(log.Contains("ResDownloader: Downloading Error:Not Found," + peer_.Url("/missing")));
    EXPECT_TRUE(log.Contains("ResDownloader: Downloading Success:good.bin"));
    // A finished task is unregistered whatever its outcome, so its path is free again.
    for (const auto& task : tasks) EXPECT_FALSE(Queue().HasDownloadTask(task));
}

TEST_F(ResDownloaderTest, RegisterAndRemove) {
    // Sends 1000 of the 3000 bytes and then waits for Release, which keeps the first task running
    // while the others are added and removed.
    peer_.Serve("/slow", Route{.body = Payload(3000), .stallAfter = 1000});
    const auto running = Task("same.bin", peer_.Url("/slow"));
    const auto waiting = Task("waiting.bin", peer_.Url("/slow"));
    const auto kept = Task("kept.bin", peer_.Url("/slow"));
    ASSERT_TRUE(Queue().AddDownloadTask(running));
    ASSERT_TRUE(Queue().AddDownloadTask(waiting));
    ASSERT_TRUE(Queue().AddDownloadTask(kept));
    EXPECT_TRUE(Queue().HasDownloadTask(running));

    engine::LogCapture log;
    // A new task object with the path of the running one is refused. The URL is not what clashes,
    // since the three accepted tasks share it.
    EXPECT_FALSE(Queue().AddDownloadTask(Task("same.bin", peer_.Url("/slow"))));
    EXPECT_TRUE(log.Contains("already registered for same.bin"));
    EXPECT_FALSE(Queue().AddDownloadTask(nullptr));

    EXPECT_TRUE(Queue().RemoveDownloadTask(waiting));  // never runs
    EXPECT_FALSE(Queue().HasDownloadTask(waiting));
    Queue().RemoveTask(kept);  // unregistered, still waiting
    EXPECT_FALSE(Queue().HasDownloadTask(kept));
    // Only "kept" is counted: "waiting" was taken out and "running" has left the waiting list.
    EXPECT_EQ(Queue().WaitingCount(), 1u);

    peer_.Release();
    ASSERT_TRUE(StepUntil([&] { return Drained(); }));
    EXPECT_EQ(journal_, (std::vector<std::string>{"same.bin delete old", "same.bin true", "kept.bin delete old",
                                                  "kept.bin true"}));
}

TEST_F(ResDownloaderTest, AQueueDisposedWhileItsDownloadRunsIsNotCalledBack) {
    peer_.Serve("/gone", Route{.body = Payload(3000), .stallAfter = 1000});
    ASSERT_TRUE(Queue().AddDownloadTask(Task("gone.bin", peer_.Url("/gone"))));
    // The transfer must have begun before the queue goes, or there would be no late result to hold
    // back.
    ASSERT_TRUE(StepUntil([&] { return Manager().IsDownloading(); }));
    SingletonProperty<ResDownloader>::Dispose();
    peer_.Release();
    // Polls the manager, not Drained(), because Drained() would go through the Instance() of the
    // queue just disposed.
    ASSERT_TRUE(StepUntil([&] { return !Manager().IsDownloading(); }));
    // No "gone.bin true" follows, although the next check finds the file complete: the transfer
    // outlives the queue and only the callback is dropped.
    EXPECT_EQ(journal_, std::vector<std::string>{"gone.bin delete old"});
    EXPECT_TRUE(ReadFile(In("gone.bin")) == Payload(3000));
}

}  // namespace
}  // namespace downloadtest
