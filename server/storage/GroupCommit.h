#pragma once
// One writer for the write connection: the work handed in by concurrent
// callers meanwhile runs in one transaction with one commit (one sync of the
// log), and each caller returns once that commit is durable. Under full sync
// a sync costs the same for one save as for thirty, so saves from many
// players no longer queue behind each other's syncs.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>

#include "server/storage/SqliteDatabase.h"

namespace server {

class GroupCommit {
public:
    // dbMutex guards the connection against the other writers that use it.
    GroupCommit(SqliteDatabase& db, std::mutex& dbMutex);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Runs work inside the next shared transaction and returns once it is
    // committed; rethrows what the work or the commit threw.
    void Run(const std::function<void()>& work);

private:
    // Lives on its caller's stack until the writer releases it.
    struct Job {
        const std::function<void()>* work = nullptr;
        std::exception_ptr error;
        // Each caller is woken alone, not every waiter at every commit.
        std::binary_semaphore done{0};
    };

    void Loop();

    SqliteDatabase& db_;
    std::mutex& dbMutex_;
    // Prepared once: the writer runs them around every job.
    SqliteStatement savepoint_;
    SqliteStatement release_;
    SqliteStatement rollback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace server
