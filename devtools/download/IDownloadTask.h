#pragma once
// A file the task queue (ResDownloader) fetches: where it comes from, where it
// goes (relative to the download folder), whether it is needed at all, and
// what to do before and after.
#include <string>

class IDownloadTask {
public:
    virtual ~IDownloadTask() = default;
    virtual std::string LocalResPath() const = 0;
    virtual std::string Url() const = 0;
    virtual bool NeedDownload() const = 0;
    virtual void DeleteOldResFile() = 0;
    virtual void OnDownLoadResult(bool success) = 0;
};
