#pragma once
// Downloads one file at a time over HTTP into a temporary file beside its
// destination ("<path>.temp"), resuming from what an earlier attempt left
// there, and moves it into place only once it is complete. Every callback
// runs on the main thread, at most one per frame, from the frame's Update.
//
// Threads: the HTTP client's worker writes the body to the temporary file
// and queues events in a locked list (DownloadEventList); the main thread
// starts downloads, watches for silence (10 seconds without data), hands the
// events over and aborts. Events of an aborted download are dropped.
//
// On mobile data a file over 1 MiB stops after Begin: the wait flag rises and
// the error handler hears "Stopped on mobile data"; adding it again resumes.
//
// Tasks added while none runs wait in order and start one per frame; a task
// added while a download runs is refused. Destinations are paths relative to
// the download folder and may not leave it; addresses are http or https.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "devtools/download/DownloadCallbacks.h"
#include "devtools/download/DownloadEventList.h"
#include "engine/net/HttpExchange.h"
#include "framework/singleton/MonoSingleton.h"

namespace download {
class DownloadRun;
}

class HttpDownloaderMgr : public MonoSingleton<HttpDownloaderMgr> {
public:
    using DownloadEvent = download::DownloadEvent;

    static constexpr std::int64_t BUFFER_SIZE = 204800;
    static constexpr int TIME_OUT = 10;
    static constexpr const char* mRequestLock = "WebRequestLock";
    static inline const std::string TimeOutError = "Time-Out";

    // Where local paths point into. Default: "Download" in the persistent data folder.
    static std::filesystem::path DownloadFolder();
    static void SetDownloadFolder(std::filesystem::path folder);

    bool AddDownloadTask(const std::string& uri, const std::string& localPath, OnDownloadProgress onProgress,
                         OnDownloadError onError, OnDownloadFinished onFinished,
                         OnDownloadBegin onBegin = nullptr);

    // The current download's handlers.
    void AddOnDownloadBegin(const OnDownloadBegin& handler) { mOnDownloadBegin.Add(handler); }
    void RemoveOnDownloadBegin(const OnDownloadBegin& handler) { mOnDownloadBegin.Remove(handler); }
    void AddOnProgress(const OnDownloadProgress& handler) { mOnProgress.Add(handler); }
    void RemoveOnProgress(const OnDownloadProgress& handler) { mOnProgress.Remove(handler); }
    void AddOnError(const OnDownloadError& handler) { mOnError.Add(handler); }
    void RemoveOnError(const OnDownloadError& handler) { mOnError.Remove(handler); }
    void AddOnFinished(const OnDownloadFinished& handler) { mOnFinished.Add(handler); }
    void RemoveOnFinished(const OnDownloadFinished& handler) { mOnFinished.Remove(handler); }

    // The answer to a large download on mobile data; no panel is shown.
    void WorkForground() { mIsWaitDownloadOrExit = false; }
    void ShowDownloadOrExitPanel() { mIsWaitDownloadOrExit = false; }

    bool IsDownloading() const { return mIsDownloading; }
    bool IsWaitDownloadOrExit() const { return mIsWaitDownloadOrExit; }
    int TaskCount() const { return static_cast<int>(mWaitingTasks.size()); }
    const std::string& ErrorMsg() const { return mErrorMsg; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Task {
        std::string uri;
        std::string localPath;
        std::filesystem::path saveFile;
        OnDownloadProgress onProgress;
        OnDownloadError onError;
        OnDownloadFinished onFinished;
        OnDownloadBegin onBegin;
    };

    void StartDownload(Task task);
    void ProcessEvent();
    void HandleError(const std::string& message);
    void AbortRequest();
    void OnExchangeEnded(std::uint64_t run, engine::HttpExchange& exchange);

    const std::shared_ptr<download::DownloadEventList> mEvent = std::make_shared<download::DownloadEventList>();
    std::string mErrorMsg;
    std::string m_Uri;
    std::string m_SaveFile;  // as the task gave it; the file is mSaveFilePath
    std::filesystem::path mSaveFilePath;
    std::filesystem::path mTmpFile;
    DelegateField<OnDownloadBegin> mOnDownloadBegin;
    DelegateField<OnDownloadProgress> mOnProgress;
    DelegateField<OnDownloadError> mOnError;
    DelegateField<OnDownloadFinished> mOnFinished;

    // Guards starting and aborting the request against each other.
    std::mutex mWebRequestLock;
    engine::HttpExchangePtr mRequest;
    std::shared_ptr<download::DownloadRun> mRun;
    std::uint64_t mRunCount = 0;

    std::int64_t mFileLength = 0;
    std::int64_t mCurrentDownloadByte = 0;
    std::int64_t mStartPosition = 0;
    bool mIsDownloading = false;
    bool mUseWifi = true;
    std::deque<Task> mWaitingTasks;
    double mLastResponseTime = 0.0;  // monotonic seconds of the frame clock
    std::uint64_t mLastLifeSigns = 0;
    bool mIsWaitDownloadOrExit = false;
};
