/*
 * Holds what the download tests share: Trace makes the callbacks and records what they receive,
 * and DownloadTest builds the engine, folder and peer around each test. A test starts a task with
 * Add(), runs frames with StepUntil() until the trace has ended or some state is reached, then
 * inspects the trace and the files. Two clocks are at work: the network and the waiting limits use
 * real time, while the engine's own time moves only through Advance().
 */
#pragma once
// A fresh engine per test on a manual clock that only moves when the test
// says (frames take no time), a download folder of its own, the loopback
// file peer, and a trace of every callback the downloader ran.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FilePeer.h"
#include "devtools/download/HttpDownloaderMgr.h"
#include "devtools/download/ResDownloader.h"
#include "engine/base/LogSink.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/app/Application.h"
#include "engine/io/Device.h"
#include "engine/net/HttpClient.h"
#include "framework/singleton/SingletonProperty.h"

namespace downloadtest {

using namespace std::chrono_literals;

// A file that is missing or cannot be opened also reads as "", so an empty result does not prove
// that the file exists.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the downloader told, in order, and whether it ever told it off the main thread.
struct Trace {
    std::vector<std::string> lines;
    std::vector<std::int64_t> beginLengths;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::vector<std::string> errors;
    std::vector<std::string> finishes;  // "name bytes/length"
    bool offMainThread = false;
    // Taken when the Trace is made, so a Trace has to be created on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();

    bool Ended() const { return !errors.empty() || !finishes.empty(); }
    void Note(std::string line) {
        // Once set the flag stays set, so a single call from another thread is enough to show.
        offMainThread |= std::this_thread::get_id() != mainThread;
        lines.push_back(std::move(line));
    }
    // The handlers from here on hold a pointer to this Trace: it must stay where it is, and
    // outlive any call the downloader may still make.
    OnDownloadBegin Begin() {
        return [this](std::int64_t length) {
            beginLengths.push_back(length);
            Note("begin " + std::to_string(length));
        };
    }
    OnDownloadProgress Progress() {
        return [this](std::int64_t bytes, std::int64_t length) {
            progress.emplace_back(bytes, length);
            Note("progress");
        };
    }
    OnDownloadError Error() {
        return [this](const std::string& message) {
            errors.push_back(message);
            Note("error " + message);
        };
    }
    OnDownloadFinished Finish() {
        return [this](const std::string& name, std::int64_t bytes, std::int64_t length) {
            finishes.push_back(name + " " + std::to_string(bytes) + "/" + std::to_string(length));
            Note("finish " + name);
        };
    }
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, the counter keeps the
        // tests within one process apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("woodcarver-download-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        HttpDownloaderMgr::SetDownloadFolder(folder_);
        engine::Device::SetReachability(engine::NetworkReachability::ViaLocalNetwork);
        app_ = std::make_unique<engine::Application>();
        // With a frame delta of zero the thousands of frames StepUntil() may run never add up to
        // the ten-second time-out.
        app_->manualClock()->SetFrameDelta(0.0);
    }

    void TearDown() override {
        SingletonProperty<ResDownloader>::Dispose();
        app_.reset();  // destroys the manager, which aborts what runs
        // Answers still held by a stall would otherwise sit out their own 30-second wait.
        peer_.Release();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The application is gone and runs no more frames, so the queue is drained by hand while
        // the last requests wind down. The deadline keeps a stuck request from hanging the whole
        // suite.
        while (engine::HttpClient::Instance().InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            engine::MainThreadQueue::Instance().Drain();
            std::this_thread::sleep_for(1ms);
        }
        HttpDownloaderMgr::SetDownloadFolder({});
        engine::Device::SetReachability(engine::NetworkReachability::ViaLocalNetwork);
        std::filesystem::remove_all(folder_);
    }

    HttpDownloaderMgr& Manager() { return *HttpDownloaderMgr::Instance(); }

    bool Add(const std::string& url, const std::string& localPath, Trace& trace) {
        return Manager().AddDownloadTask(url, localPath, trace.Progress(), trace.Error(), trace.Finish(),
                                         trace.Begin());
    }

    // Frames until the condition holds; the network works in real time meanwhile.
    bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // A frame runs before the first check, and the condition is checked before the deadline,
        // so a success in the last frame still counts.
        for (;;) {
            app_->Step();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    // Frames for a stretch of real time, for what must not happen.
    void StepFor(std::chrono::milliseconds span) {
        StepUntil([] { return false; }, span);
    }
    // Moving the clock has no effect by itself; the downloader notices in the next frame.
    void Advance(double seconds) { app_->manualClock()->Advance(seconds); }

    std::filesystem::path In(const std::string& localPath) const { return folder_ / localPath; }
    // The suffix is added to the whole name: "packs/pack.bin" becomes "packs/pack.bin.temp".
    std::filesystem::path TempOf(const std::string& localPath) const { return folder_ / (localPath + ".temp"); }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Application> app_;
    FilePeer peer_;
};

}  // namespace downloadtest
