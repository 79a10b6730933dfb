/*
 * Feeds registered tasks to HttpDownloaderMgr one by one. Adding a task registers it by local
 * path, queues it and tries to start it. The manager's handlers later clear the running slot,
 * report to the task and start the next. The slot, the register and the waiting list are shared by
 * these steps, and a filled slot keeps TryNextTask from starting a second download.
 */
#include "devtools/download/ResDownloader.h"

#include <algorithm>

#include "devtools/download/HttpDownloaderMgr.h"
#include "framework/log/Log.h"

// The lookup is by local path, so a different task object with the same path counts too.
bool ResDownloader::HasDownloadTask(const TaskPtr& task) const {
    return task && mAllDownloadTaskMap.contains(task->LocalResPath());
}

// True means queued, not downloaded: TryNextTask may report a result to the task before this
// returns.
bool ResDownloader::AddDownloadTask(const TaskPtr& task) {
    if (!task) return false;
    if (!mAllDownloadTaskMap.emplace(task->LocalResPath(), task).second) {
        Log::E("ResDownloader: a task is already registered for " + task->LocalResPath());
        return false;
    }
    mWaitDownloadList.push_back(task);
    TryNextTask();
    return true;
}

// A task taken off the waiting list here gets no OnDownLoadResult call.
bool ResDownloader::RemoveDownloadTask(const TaskPtr& task) {
    if (!task) return true;
    RemoveTask(task);
    std::erase(mWaitDownloadList, task);
    return true;
}

void ResDownloader::RemoveTask(const TaskPtr& task) {
    if (!task) return;
    const auto it = mAllDownloadTaskMap.find(task->LocalResPath());
    // Comparing the pointers keeps another task registered when it merely shares this one's path.
    if (it != mAllDownloadTaskMap.end() && it->second == task) mAllDownloadTaskMap.erase(it);
}

void ResDownloader::TryNextTask() {
    // A task the manager refuses is told so and the next one is tried, so one
    // bad address or path never stalls the queue.
    while (!mDownloadingTask && !mWaitDownloadList.empty()) {
        TaskPtr task = mWaitDownloadList.back();
        mWaitDownloadList.pop_back();
        if (!task->NeedDownload()) {
            // Unregistered before the callback, so the callback can add a task for the same path
            // again.
            RemoveTask(task);
            task->OnDownLoadResult(false);
            continue;
        }
        HttpDownloaderMgr* manager = HttpDownloaderMgr::Instance();
        const bool accepted =
            manager != nullptr &&
            manager->AddDownloadTask(
                task->Url(), task->LocalResPath(), nullptr,
                OnDownloadError::Keyed(this, "OnDownloadError",
                                       [self = mSelf](const std::string& message) {
                                           // The lambda shares ownership of the cell, so it can
                                           // still read it, and find null, after the queue is
                                           // gone.
                                           if (*self) (*self)->OnDownloadError(message);
                                       }),
                OnDownloadFinished::Keyed(this, "OnDownloadFinished",
                                          [self = mSelf](const std::string& name, std::int64_t bytes,
                                                         std::int64_t length) {
                                              if (*self) (*self)->OnDownloadFinished(name, bytes, length);
                                          }));
        if (!accepted) {
            Log::I("ResDownloader: Downloading Error:refused," + task->Url());
            RemoveTask(task);
            task->OnDownLoadResult(false);
            continue;
        }
        mDownloadingTask = task;
        // Only an accepted task deletes its old file; a refused one keeps it.
        task->DeleteOldResFile();
    }
}

void ResDownloader::OnDownloadError(const std::string& message) {
    if (TaskPtr task = std::move(mDownloadingTask)) {
        // The slot is emptied before the callback: a task added from there can start at once, and
        // the TryNextTask below then finds the slot taken and does nothing.
        mDownloadingTask = nullptr;
        Log::I("ResDownloader: Downloading Error:" + message);
        RemoveTask(task);
        task->OnDownLoadResult(false);
    }
    TryNextTask();
}

void ResDownloader::OnDownloadFinished(const std::string& fileName, std::int64_t, std::int64_t) {
    if (TaskPtr task = std::move(mDownloadingTask)) {
        mDownloadingTask = nullptr;
        if (fileName == task->LocalResPath()) {
            Log::I("ResDownloader: Downloading Success:" + fileName);
            RemoveTask(task);
            task->OnDownLoadResult(true);
        } else {
            Log::E("ResDownloader: Error, Not Current Res Begin Download...");
        }
    } else {
        Log::E("ResDownloader: Error, Current Res Begin Download Is Null...");
    }
    TryNextTask();
}
