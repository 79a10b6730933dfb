#pragma once
// A queue of download tasks over HttpDownloaderMgr, one at a time, the newest
// waiting task first. Every task hears its result exactly once: true when its
// file is in place, false when it needed no download, failed, stopped on
// mobile data or was refused by the manager; the queue then goes on with the
// next. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/download/IDownloadTask.h"
#include "framework/singleton/Singleton.h"

class ResDownloader : public Singleton<ResDownloader> {
public:
    using TaskPtr = std::shared_ptr<IDownloadTask>;

    bool HasDownloadTask(const TaskPtr& task) const;
    // False, with an error line, for a task whose local path is already
    // registered (ask HasDownloadTask first); a null task is ignored.
    bool AddDownloadTask(const TaskPtr& task);
    // Out of the register and the waiting list; a task already downloading
    // runs on.
    bool RemoveDownloadTask(const TaskPtr& task);
    // Out of the register only.
    void RemoveTask(const TaskPtr& task);

    const TaskPtr& DownloadingTask() const { return mDownloadingTask; }
    std::size_t WaitingCount() const { return mWaitDownloadList.size(); }

private:
    friend class SingletonCreator;
    ResDownloader() = default;

public:
    ~ResDownloader() override { *mSelf = nullptr; }

private:

    void TryNextTask();
    void OnDownloadError(const std::string& message);
    void OnDownloadFinished(const std::string& fileName, std::int64_t bytes, std::int64_t length);

    std::map<std::string, TaskPtr> mAllDownloadTaskMap;
    std::vector<TaskPtr> mWaitDownloadList;
    TaskPtr mDownloadingTask;
    // What the manager's handlers reach the queue through: a queue that was
    // disposed while its download ran is no longer called.
    std::shared_ptr<ResDownloader*> mSelf = std::make_shared<ResDownloader*>(this);
};
