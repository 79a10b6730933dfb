/*
 * Runs the callers' writes on one thread and commits those waiting together in a single SQLite
 * transaction. Run queues a Job that lives on its own stack and blocks until Loop releases it
 * after the commit, so a normal return means the work is committed. Work must not call Run itself,
 * since the writer would then wait for itself.
 */
#include "server/storage/GroupCommit.h"

#include <vector>

#include "server/storage/StorageError.h"

namespace server {

// Members are initialised in the order the class declares them, so writer_ has to be declared
// after everything Loop uses.
GroupCommit::GroupCommit(SqliteDatabase& db, std::mutex& dbMutex)
    : db_(db),
      dbMutex_(dbMutex),
      savepoint_(db.Handle(), "SAVEPOINT job"),
      release_(db.Handle(), "RELEASE job"),
      rollback_(db.Handle(), "ROLLBACK TO job"),
      writer_([this] { Loop(); }) {}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Jobs queued before the flag was set still run, as Loop returns only on an empty queue.
    writer_.join();
}

void GroupCommit::Run(const std::function<void()>& work) {
    Job job;
    job.work = &work;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw StorageError("the store is closing");
        queue_.push_back(&job);
    }
    wake_.notify_one();
    job.done.acquire();
    if (job.error) std::rethrow_exception(job.error);
}

void GroupCommit::Loop() {
    std::vector<Job*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            batch.assign(queue_.begin(), queue_.end());
            queue_.clear();
        }
        {
            std::lock_guard dbLock(dbMutex_);
            try {
                SqliteTransaction transaction(db_);
                for (Job* job : batch) {
                    // Each job is all or nothing; a failed one leaves the others to commit.
                    StatementUse(savepoint_)->Run();
                    try {
                        (*job->work)();
                        StatementUse(release_)->Run();
                    } catch (...) {
                        job->error = std::current_exception();
                        // ROLLBACK TO undoes the work but keeps the savepoint open; the RELEASE
                        // after it removes it before the next job.
                        StatementUse(rollback_)->Run();
                        StatementUse(release_)->Run();
                    }
                }
                transaction.Commit();
            } catch (...) {
                const std::exception_ptr failure = std::current_exception();
                for (Job* job : batch) {
                    // When the transaction itself fails, jobs whose work had succeeded fail too; a
                    // job's own error is kept.
                    if (!job->error) job->error = failure;
                }
            }
        }
        // A released job may be gone at once: nothing touches it afterwards.
        for (Job* job : batch) job->done.release();
        batch.clear();
    }
}

}  // namespace server
