/*
 * Runs queued downloads one after another, driven by Update. A task that passes AddDownloadTask's
 * checks waits until Update hands it to StartDownload, which opens a new numbered run and sends
 * the request. The run's callbacks and OnExchangeEnded put events in the shared list, and
 * ProcessEvent takes one per Update and calls the handlers. An outcome event clears mIsDownloading
 * and releases the request and the run, so the same Update can start the next task.
 */
#include "devtools/download/HttpDownloaderMgr.h"

#include <utility>

#include "devtools/download/DownloadRun.h"
#include "devtools/download/DownloadTarget.h"
#include "engine/core/app/Time.h"
#include "engine/io/Device.h"
#include "engine/io/Paths.h"
#include "engine/net/HttpClient.h"
#include "framework/log/Log.h"

namespace {

// Why a download stopped on mobile data, for callers that wait for its outcome.
const std::string kStoppedOnMobileData = "Stopped on mobile data";

std::filesystem::path& FolderSetting() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

std::filesystem::path HttpDownloaderMgr::DownloadFolder() {
    // An empty setting means the default, so setting an empty path goes back to it.
    if (!FolderSetting().empty()) return FolderSetting();
    return std::filesystem::path(engine::Paths::PersistentDataPath()) / "Download";
}

void HttpDownloaderMgr::SetDownloadFolder(std::filesystem::path folder) { FolderSetting() = std::move(folder); }

bool HttpDownloaderMgr::AddDownloadTask(const std::string& uri, const std::string& localPath,
                                        OnDownloadProgress onProgress, OnDownloadError onError,
                                        OnDownloadFinished onFinished, OnDownloadBegin onBegin) {
    // mIsDownloading rises when Update starts a task, not here, so several tasks can be added in a
    // row before that.
    if (mIsDownloading) {
        Log::E("HttpDownloaderMgr is busy!");
        return false;
    }
    if (uri.empty()) {
        Log::E("uri is empty");
        return false;
    }
    if (localPath.empty()) {
        Log::E("LocalPath is empty");
        return false;
    }
    if (!onError || !onFinished) {
        Log::E("onError & onFinshed should not be null!");
        return false;
    }
    if (!download::IsWebAddress(uri)) {
        Log::E("[HttpDownload]only http and https addresses are downloaded:" + uri);
        return false;
    }
    // Resolved now: a later SetDownloadFolder does not move tasks that already wait.
    auto saveFile = download::ResolveInFolder(DownloadFolder(), localPath);
    if (!saveFile) {
        Log::E("[HttpDownload]LocalPath must stay inside the download folder:" + localPath);
        return false;
    }
    mWaitingTasks.push_back(Task{uri, localPath, std::move(*saveFile), std::move(onProgress), std::move(onError),
                                 std::move(onFinished), std::move(onBegin)});
    Log::I("[HttpDownload]about to download new data:" + uri);
    return true;
}

void HttpDownloaderMgr::Update() {
    ProcessEvent();
    if (mIsDownloading) {
        const double now = engine::Time::RealtimeSinceStartup();
        // New life signs are noted before the silence is measured. With the last one noted at
        // 20.0, the download is still alive at 30.0 and times out at 30.1.
        if (mRun && mRun->lifeSigns() != mLastLifeSigns) {
            mLastLifeSigns = mRun->lifeSigns();
            mLastResponseTime = now;
        }
        // The error is just queued here; its handlers run in a later Update.
        if (!mEvent->IsSettled() && now - mLastResponseTime > TIME_OUT) HandleError(TimeOutError);
        return;
    }
    if (mWaitingTasks.empty()) return;
    Task task = std::move(mWaitingTasks.front());
    mWaitingTasks.pop_front();
    StartDownload(std::move(task));
}

void HttpDownloaderMgr::StartDownload(Task task) {
    mIsDownloading = true;
    AbortRequest();
    m_Uri = std::move(task.uri);
    m_SaveFile = std::move(task.localPath);
    mSaveFilePath = std::move(task.saveFile);
    mOnProgress.Set(std::move(task.onProgress));
    mOnError.Set(std::move(task.onError));
    mOnFinished.Set(std::move(task.onFinished));
    mOnDownloadBegin.Set(std::move(task.onBegin));
    mFileLength = 0;
    mCurrentDownloadByte = 0;
    mStartPosition = 0;
    mErrorMsg.clear();
    mIsWaitDownloadOrExit = false;
    const std::uint64_t id = ++mRunCount;
    // Must come before Prepare: the list refuses a failure of a run that is not yet current. Ids
    // start at 1, since 0 stands for no run.
    mEvent->BeginRun(id);

    mUseWifi = engine::Device::Reachability() != engine::NetworkReachability::ViaMobileData;
    mTmpFile = mSaveFilePath;
    // Appends to the name itself, without a separator: "a.zip" gives "a.zip.temp" in the same
    // folder.
    mTmpFile += ".temp";
    auto run = std::make_shared<download::DownloadRun>(id, m_Uri, mEvent, mUseWifi);
    // Set before Prepare, because HandleError takes the run id from mRun.
    mRun = run;
    mStartPosition = run->Prepare(mTmpFile);
    if (mStartPosition < 0) {
        HandleError("CheckLocalFile fail");
        return;
    }
    mLastResponseTime = engine::Time::RealtimeSinceStartup();
    mLastLifeSigns = 0;

    engine::HttpRequest request;
    request.url = m_Uri;
    if (mStartPosition >= 1) request.rangeStart = mStartPosition;
    request.keepAlive = false;
    request.receiveBufferSize = BUFFER_SIZE;
    // Both callbacks share ownership of the run with mRun, so it stays valid for them after
    // AbortRequest resets mRun.
    request.onResponseHead = [run](const engine::HttpResponseHead& head) { return run->OnHead(head); };
    request.onBodyChunk = [run](std::span<const std::uint8_t> bytes) { return run->OnChunk(bytes); };
    engine::Ref<HttpDownloaderMgr> self(this);
    std::lock_guard lock(mWebRequestLock);
    mRequest = engine::HttpClient::Instance().Send(std::move(request), [self, id](engine::HttpExchange& exchange) {
        if (HttpDownloaderMgr* manager = self.Get()) manager->OnExchangeEnded(id, exchange);
    });
}

void HttpDownloaderMgr::OnExchangeEnded(std::uint64_t run, engine::HttpExchange& exchange) {
    // An exchange that ends after its run was replaced or released must not touch the current one.
    if (!mRun || mRun->id() != run) return;
    const engine::HttpResult& result = exchange.Result();
    if (result.aborted) return;
    if (result.networkError) {
        HandleError(result.error);  // dropped when the answer's head already settled the download
        return;
    }
    // A refused answer or a stop on mobile data has already decided the outcome, so Complete must
    // not run and the temporary file stays where it is.
    if (mEvent->IsSettled()) return;
    mRun->Complete(mTmpFile, mSaveFilePath);
}

// Without a run the id is 0, which the list refuses, so the message is dropped.
void HttpDownloaderMgr::HandleError(const std::string& message) { mEvent->Fail(mRun ? mRun->id() : 0, message); }

void HttpDownloaderMgr::AbortRequest() {
    std::lock_guard lock(mWebRequestLock);
    if (mRequest) {
        // Abort comes before CloseFile, so that the worker has stopped writing when the file
        // closes.
        mRequest->Abort();
        mRequest.reset();
    }
    if (mRun) {
        mRun->CloseFile();
        mRun.reset();
    }
}

void HttpDownloaderMgr::ProcessEvent() {
    const auto event = mEvent->Take();
    if (!event) return;
    switch (event->event) {
        case DownloadEvent::Begin: {
            mFileLength = event->length;
            mCurrentDownloadByte = event->bytes;
            // Begin is announced once: the handlers are copied out and the field emptied before
            // the call, so a handler added during it is kept.
            const DelegateField<OnDownloadBegin> onBegin = mOnDownloadBegin;
            mOnDownloadBegin.Clear();
            onBegin.Invoke(mFileLength);
            break;
        }
        case DownloadEvent::Error: {
            mErrorMsg = mEvent->ErrorMessage();
            const std::string text = mErrorMsg + "," + m_Uri;
            Log::E(text);
            // Cleared before the handlers run, so that an error handler can add the next task
            // without finding the manager busy.
            mIsDownloading = false;
            AbortRequest();
            const DelegateField<OnDownloadError> onError = mOnError;
            onError.Invoke(text);
            break;
        }
        case DownloadEvent::Progress: {
            mFileLength = event->length;
            mCurrentDownloadByte = event->bytes;
            const DelegateField<OnDownloadProgress> onProgress = mOnProgress;
            onProgress.Invoke(mCurrentDownloadByte, mFileLength);
            break;
        }
        case DownloadEvent::Finish: {
            mFileLength = event->length;
            mCurrentDownloadByte = event->bytes;
            mIsDownloading = false;
            AbortRequest();  // already over: only lets go of it
            const DelegateField<OnDownloadFinished> onFinished = mOnFinished;
            onFinished.Invoke(m_SaveFile, mCurrentDownloadByte, mFileLength);
            break;
        }
        case DownloadEvent::DownloadOrExit: {
            // Stopped before reading the body; the temporary file keeps what it
            // had, and adding the task again resumes. The error handler hears it
            // so that whoever waits for the outcome (the task queue) goes on.
            mIsWaitDownloadOrExit = true;
            mIsDownloading = false;
            AbortRequest();
            mErrorMsg = kStoppedOnMobileData;
            const std::string text = mErrorMsg + "," + m_Uri;
            Log::I("[HttpDownload]" + text);
            const DelegateField<OnDownloadError> onError = mOnError;
            onError.Invoke(text);
            break;
        }
    }
}

void HttpDownloaderMgr::OnDestroy() {
    {
        std::lock_guard lock(mWebRequestLock);
        mIsDownloading = false;
        if (mRequest) {
            mRequest->Abort();
            mRequest.reset();
        }
        // mRun itself is kept for now, since HandleError below needs its id.
        if (mRun) mRun->CloseFile();
    }
    // Never handed over: nobody is left to take it.
    HandleError("App Quit");
    mRun.reset();
    // Run 0 empties the list, including the error just queued, and refuses whatever a late
    // callback still brings.
    mEvent->BeginRun(0);
    mWaitingTasks.clear();
    MonoSingleton<HttpDownloaderMgr>::OnDestroy();
}
