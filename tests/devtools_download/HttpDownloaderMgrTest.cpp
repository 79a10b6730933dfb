/*
 * Checks the downloader from the outside: a peer serves good, broken or stalled answers, and each
 * test compares the callbacks, the log, the final file and the temporary file with what should
 * have come of them. Tests that need a download caught in the middle let the peer stall at a known
 * byte, wait until the trace shows that byte, act, and then release the peer. The final file is
 * expected only after a complete download, and what arrived before a failure is expected in the
 * temporary file.
 */
#include "DownloadTest.h"

namespace downloadtest {
namespace {

class HttpDownloaderMgrTest : public DownloadTest {};

TEST_F(HttpDownloaderMgrTest, WholeFileArrivesAtItsPlaceOnTheMainThread) {
    const std::string file = Payload(700000);  // several reads of the 200 KB buffer
    peer_.Serve("/pack.bin", Route{.body = file});
    engine::LogCapture log;
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/pack.bin"), "packs/pack.bin", trace));
    EXPECT_EQ(Manager().TaskCount(), 1);
    EXPECT_FALSE(Manager().IsDownloading());  // starts with the next frame
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));

    // Compared with an empty list rather than checked for emptiness, so a failure prints the
    // message.
    EXPECT_EQ(trace.errors, std::vector<std::string>{});
    EXPECT_EQ(trace.finishes, std::vector<std::string>{"packs/pack.bin 700000/700000"});
    EXPECT_EQ(ReadFile(In("packs/pack.bin")), file);
    // The temporary file must be gone, so a later download of the same path has nothing to resume
    // from.
    EXPECT_FALSE(std::filesystem::exists(TempOf("packs/pack.bin")));
    EXPECT_FALSE(trace.offMainThread);
    EXPECT_FALSE(Manager().IsDownloading());
    // How often progress is told depends on how the bytes arrive, so only the bounds are checked,
    // not the number of calls.
    for (const auto& [bytes, length] : trace.progress) {
        EXPECT_LE(bytes, 700000);
        EXPECT_EQ(length, 700000);
    }
    const auto requests = peer_.Requests();
    // A fresh download takes a single request, and without a temporary file it carries no Range
    // header.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].range, "");
    EXPECT_EQ(requests[0].connection, "close");
    EXPECT_TRUE(log.Contains("[HttpDownload]about to download new data:" + peer_.Url("/pack.bin")));
    EXPECT_TRUE(log.Contains("NOT exist tmp file:" + TempOf("packs/pack.bin").string() + ", IsAsync:True"));
    EXPECT_TRUE(log.Contains("Finished!! fileLength:700000,Download byte:700000"));
}

// A temporary file of length L asks for the rest from L - 1 and writes that
// byte again; one of length 0 or 1 asks for the whole file without a range.
TEST_F(HttpDownloaderMgrTest, ResumesFromTheTemporaryFile) {
    struct Case {
        std::size_t kept;
        const char* range;
        bool honourRange;
    };
    const std::string file = Payload(300000);
    // With 250001 bytes kept, the positions 0 to 250000 are filled and the request starts at
    // 250000, the last of them. With one byte kept the start would be 0, which is the whole file
    // anyway.
    for (const Case c : {Case{0, "", true}, Case{1, "", true}, Case{250001, "bytes=250000-", true},
                         // The server sends the whole file with 200: it must replace, not extend, what was kept.
                         Case{250001, "bytes=250000-", false}}) {
        SCOPED_TRACE(testing::Message() << c.kept << " kept, range honoured " << c.honourRange);
        // The letter separates the two cases that keep 250001 bytes, which would otherwise share a
        // file and a route.
        const std::string path = "resume/" + std::to_string(c.kept) + (c.honourRange ? "a" : "b") + ".bin";
        peer_.Serve("/" + path, Route{.body = file, .honourRange = c.honourRange});
        std::string kept = file.substr(0, c.kept);
        // The byte is inverted so that the test can tell whether it was written again: if the
        // download were simply appended after it, the wrong byte would stay and the file would be
        // one byte too long.
        if (!kept.empty()) kept.back() = static_cast<char>(~kept.back());  // the byte fetched again
        WriteFile(TempOf(path), kept);

        engine::LogCapture log;
        Trace trace;
        ASSERT_TRUE(Add(peer_.Url("/" + path), path, trace));
        ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
        EXPECT_EQ(trace.finishes, std::vector<std::string>{path + " 300000/300000"});
        // Compared inside EXPECT_TRUE, so that a failure does not print 300000 bytes.
        EXPECT_TRUE(ReadFile(In(path)) == file);
        EXPECT_EQ(peer_.Requests().back().range, c.range);
        // Left out for an empty file, where kept - 1 would wrap round to a huge unsigned number.
        if (c.kept > 0) {
            EXPECT_TRUE(log.Contains("exist tmp file:" + TempOf(path).string() +
                                     ", m_StartPosition:" + std::to_string(c.kept - 1) + ", IsAsync:True"));
        }
    }
}

// Lies and cuts end as errors; the final file is not made, the temporary
// file keeps what arrived, and the next attempt resumes from it.
TEST_F(HttpDownloaderMgrTest, ShortAnswersAreRefusedAndResumedLater) {
    struct Case {
        const char* name;
        Route route;
        std::size_t kept;
    };
    const std::string file = Payload(400000);
    // The first answer delivers all 400000 bytes but announces 500000, so it counts as short
    // although the file is whole. The second ends before its announced length. The third announces
    // none, and only the missing end chunk gives it away.
    const Case cases[] = {
        {"longer than sent", Route{.body = file, .announcedLength = 500000}, 400000},
        {"cut mid-file", Route{.body = file, .cutAfter = 123456}, 123456},
        {"chunked and cut", Route{.body = file, .chunked = true, .cutAfter = 100000}, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("short/") + c.name;
        // The address uses the position in the table, as the names contain spaces that would break
        // the request line.
        peer_.Serve("/" + std::to_string(&c - cases), c.route);
        Trace trace;
        ASSERT_TRUE(Add(peer_.Url("/" + std::to_string(&c - cases)), path, trace));
        ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
        ASSERT_EQ(trace.errors.size(), 1u);
        // Only the end of the message is compared; the text before the comma differs with the way
        // the transfer failed.
        EXPECT_TRUE(trace.errors[0].ends_with("," + peer_.Url("/" + std::to_string(&c - cases)))) << trace.errors[0];
        EXPECT_TRUE(trace.finishes.empty());
        EXPECT_FALSE(std::filesystem::exists(In(path)));
        EXPECT_EQ(ReadFile(TempOf(path)), file.substr(0, c.kept));
        EXPECT_FALSE(Manager().IsDownloading());

        // The same address now gives an honest answer, so the second attempt differs from the
        // first only in the temporary file it finds.
        peer_.Serve("/" + std::to_string(&c - cases), Route{.body = file});
        Trace again;
        ASSERT_TRUE(Add(peer_.Url("/" + std::to_string(&c - cases)), path, again));
        ASSERT_TRUE(StepUntil([&] { return again.Ended(); }));
        EXPECT_EQ(again.finishes, std::vector<std::string>{path + " 400000/400000"});
        // For the cut at 123456 this is "bytes=123455-". In the first case it is "bytes=399999-":
        // one byte is fetched, although the file was already whole.
        EXPECT_EQ(peer_.Requests().back().range, "bytes=" + std::to_string(c.kept - 1) + "-");
        EXPECT_TRUE(ReadFile(In(path)) == file);
    }
}

TEST_F(HttpDownloaderMgrTest, ABodyWithoutALengthIsTakenWhole) {
    const std::string file = Payload(90000);
    peer_.Serve("/chunked", Route{.body = file, .chunked = true});
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/chunked"), "chunked.bin", trace));
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
    // No length was announced, so the finish handler gets the number of bytes received as the
    // length too.
    EXPECT_EQ(trace.finishes, std::vector<std::string>{"chunked.bin 90000/90000"});
    EXPECT_TRUE(ReadFile(In("chunked.bin")) == file);
}

TEST_F(HttpDownloaderMgrTest, APartialAnswerForAnotherRangeIsRefused) {
    const std::string file = Payload(1000);
    // The 400 bytes kept lead to a request from 399, and the peer does send the bytes from there,
    // but its header claims 0-999. Only the header shows the mismatch.
    peer_.Serve("/wrong-range", Route{.body = file, .contentRange = "bytes 0-999/1000"});
    WriteFile(TempOf("range.bin"), file.substr(0, 400));
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/wrong-range"), "range.bin", trace));
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
    ASSERT_EQ(trace.errors.size(), 1u);
    EXPECT_NE(trace.errors[0].find("Content-Range"), std::string::npos) << trace.errors[0];
    // Refused before anything is written, so the kept bytes are the same as before and can serve
    // another attempt.
    EXPECT_EQ(ReadFile(TempOf("range.bin")), file.substr(0, 400));
}

TEST_F(HttpDownloaderMgrTest, StatusesFromThreeHundredOnAreErrorsWithTheirText) {
    struct Case {
        int status;
        const char* reason;
    };
    // 302 is in the list because a redirect is reported as an error too; the peer sends no address
    // to follow.
    for (const Case c : {Case{404, "Not Found"}, Case{500, "Internal Server Error"}, Case{302, "Found"}}) {
        SCOPED_TRACE(c.status);
        const std::string url = "/status" + std::to_string(c.status);
        peer_.Serve(url, Route{.status = c.status, .reason = c.reason});
        engine::LogCapture log;
        Trace trace;
        const std::string path = "status/" + std::to_string(c.status);
        ASSERT_TRUE(Add(peer_.Url(url), path, trace));
        ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
        // The handler gets the server's reason, a comma and the address; the number of the status
        // appears only in the log.
        EXPECT_EQ(trace.errors, std::vector<std::string>{std::string(c.reason) + "," + peer_.Url(url)});
        EXPECT_TRUE(log.Contains("StatusCode=" + std::to_string(c.status) + ", desc=" + c.reason));
        EXPECT_EQ(ReadFile(TempOf(path)), "");  // the error page is not taken for the file
        EXPECT_FALSE(std::filesystem::exists(In(path)));
    }
}

// Silence right after the answer's head or in the middle of the body.
TEST_F(HttpDownloaderMgrTest, MoreThanTenSecondsWithoutDataIsATimeOut) {
    const std::string file = Payload(50000);
    for (const std::int64_t stallAfter : {std::int64_t{0}, std::int64_t{20000}}) {
        SCOPED_TRACE(stallAfter);
        FilePeer peer;  // its own, so that releasing it leaves the other case alone
        const std::string path = "stall/" + std::to_string(stallAfter);
        peer.Serve("/stall", Route{.body = file, .stallAfter = stallAfter});
        Trace trace;
        ASSERT_TRUE(Add(peer.Url("/stall"), path, trace));
        // The clock may move only once the answer has reached its stall. At 0 no body byte ever
        // comes, so the begin callback is the sign; at 20000 it is the progress that reports
        // exactly that many bytes. Data arriving after Advance() would start the silence anew.
        ASSERT_TRUE(StepUntil([&] {
            return stallAfter == 0 ? !trace.beginLengths.empty()
                                   : !trace.progress.empty() && trace.progress.back().first == stallAfter;
        }));

        Advance(10.0);
        // Ten seconds exactly are still allowed. The frames give a time-out that came too early
        // the chance to show before the next half second makes it due.
        StepFor(50ms);
        EXPECT_TRUE(trace.errors.empty());
        Advance(0.5);
        ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
        EXPECT_EQ(trace.errors,
                  std::vector<std::string>{HttpDownloaderMgr::TimeOutError + "," + peer.Url("/stall")});
        EXPECT_FALSE(Manager().IsDownloading());

        // The rest of the body comes too late: nothing of it is taken or told.
        const auto told = trace.lines.size();
        peer.Release();
        StepFor(200ms);
        EXPECT_EQ(trace.lines.size(), told);
        EXPECT_FALSE(std::filesystem::exists(In(path)));
        // What came before the silence is kept: nothing in the first case, 20000 bytes in the
        // second.
        EXPECT_EQ(ReadFile(TempOf(path)), file.substr(0, static_cast<std::size_t>(stallAfter)));
    }
}

TEST_F(HttpDownloaderMgrTest, TheOldFileStaysUntilTheNewOneIsComplete) {
    const std::string file = Payload(60000);
    WriteFile(In("keep.bin"), "old");
    peer_.Serve("/keep", Route{.body = file, .stallAfter = 30000});
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/keep"), "keep.bin", trace));
    // Half of the new file has been received at this point, so the old content below is read while
    // the download is truly under way.
    ASSERT_TRUE(StepUntil([&] { return !trace.progress.empty() && trace.progress.back().first == 30000; }));
    EXPECT_EQ(ReadFile(In("keep.bin")), "old");
    peer_.Release();
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
    // The begin callback came once, with the full length and not the part sent before the stall.
    EXPECT_EQ(trace.beginLengths, std::vector<std::int64_t>{60000});
    EXPECT_TRUE(ReadFile(In("keep.bin")) == file);
}

TEST_F(HttpDownloaderMgrTest, DestroyingTheManagerDropsWhatIsStillComing) {
    peer_.Serve("/quit", Route{.body = Payload(50000), .stallAfter = 10000});
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/quit"), "quit.bin", trace));
    // The first progress shows that data has been taken, so the manager is destroyed in the middle
    // of a body.
    ASSERT_TRUE(StepUntil([&] { return !trace.progress.empty(); }));
    const auto told = trace.lines.size();
    engine::Destroy(Manager().gameObject());
    // The destruction is carried out by the frame, not by the call to Destroy().
    app_->Step();
    // Existing() only looks; going through Manager() would ask for an instance again.
    EXPECT_EQ(HttpDownloaderMgr::Existing(), nullptr);
    peer_.Release();
    StepFor(200ms);
    EXPECT_EQ(trace.lines.size(), told);  // "App Quit" is never handed over
    EXPECT_FALSE(std::filesystem::exists(In("quit.bin")));
    EXPECT_EQ(ReadFile(TempOf("quit.bin")).size(), 10000u);
}

TEST_F(HttpDownloaderMgrTest, ATemporaryFileThatCannotBeOpenedFailsWithoutARequest) {
    // A folder at that path makes opening it as a file fail whatever rights the test runs with.
    std::filesystem::create_directories(TempOf("blocked.bin"));  // a folder where the file should be
    engine::LogCapture log;
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/blocked"), "blocked.bin", trace));
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
    EXPECT_EQ(trace.errors, std::vector<std::string>{"CheckLocalFile fail," + peer_.Url("/blocked")});
    EXPECT_TRUE(log.Contains("CheckLocalFile error:"));
    // The local file is checked before the network is touched, so the peer has seen nothing.
    EXPECT_TRUE(peer_.Requests().empty());
    EXPECT_FALSE(Manager().IsDownloading());
}

TEST_F(HttpDownloaderMgrTest, RefusalsAreLoggedAsErrors) {
    struct Case {
        const char* uri;
        const char* path;
        bool withError;
        bool withFinish;
        const char* log;
    };
    // The rows below keep pointers into this string, so it has to outlive the table.
    const std::string ok = peer_.Url("/never");
    // Each row breaks one rule and keeps the others, so the expected text tells which check
    // refused it. "sub/../../a.bin" enters a folder and then climbs two levels, ending above the
    // download folder; "sub/" names no file at all. The row with backslashes is refused even where
    // they are ordinary characters in a file name.
    const Case cases[] = {
        {"", "a.bin", true, true, "uri is empty"},
        {ok.c_str(), "", true, true, "LocalPath is empty"},
        {ok.c_str(), "a.bin", false, true, "onError & onFinshed should not be null!"},
        {ok.c_str(), "a.bin", true, false, "onError & onFinshed should not be null!"},
        {"ftp://127.0.0.1/a.bin", "a.bin", true, true, "only http and https"},
        {"file:///etc/passwd", "a.bin", true, true, "only http and https"},
        {ok.c_str(), "../a.bin", true, true, "inside the download folder"},
        {ok.c_str(), "sub/../../a.bin", true, true, "inside the download folder"},
        {ok.c_str(), "/tmp/a.bin", true, true, "inside the download folder"},
        {ok.c_str(), "sub/", true, true, "inside the download folder"},
        {ok.c_str(), "sub\\..\\a.bin", true, true, "inside the download folder"},
    };
    Manager();  // made before the first capture, which would see its line
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " " + c.path);
        engine::LogCapture log;
        Trace trace;
        // Progress is null in every row and begin is left out, and neither draws a complaint: the
        // error and finish handlers are the ones required.
        EXPECT_FALSE(Manager().AddDownloadTask(c.uri, c.path, nullptr, c.withError ? trace.Error() : nullptr,
                                               c.withFinish ? trace.Finish() : nullptr));
        // One line only: a refusal ends at the first rule broken. The trace needs no look, since a
        // refusal is told by the return value and the log.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Error);
        EXPECT_TRUE(log.Contains(c.log));
    }
    EXPECT_EQ(Manager().TaskCount(), 0);
    // The frames would start any task that had been queued in spite of the refusal.
    StepFor(50ms);
    EXPECT_TRUE(peer_.Requests().empty());
}

TEST_F(HttpDownloaderMgrTest, ATaskAddedWhileADownloadRunsIsRefused) {
    peer_.Serve("/busy", Route{.body = Payload(5000), .stallAfter = 1000});
    Trace first;
    ASSERT_TRUE(Add(peer_.Url("/busy"), "busy.bin", first));
    // Waiting matters here: until the first download has started, a second task would be accepted,
    // as the next test shows.
    ASSERT_TRUE(StepUntil([&] { return Manager().IsDownloading(); }));
    engine::LogCapture log;
    Trace second;
    EXPECT_FALSE(Add(peer_.Url("/busy"), "other.bin", second));
    EXPECT_TRUE(log.Contains("HttpDownloaderMgr is busy!"));
    peer_.Release();
    ASSERT_TRUE(StepUntil([&] { return first.Ended(); }));
    // The refused task has not disturbed the running one, which ends with all its bytes.
    EXPECT_EQ(first.finishes, std::vector<std::string>{"busy.bin 5000/5000"});
}

TEST_F(HttpDownloaderMgrTest, TwoTasksAddedInOneFrameBothRunInOrder) {
    peer_.Serve("/one", Route{.body = Payload(3000)});
    peer_.Serve("/two", Route{.body = Payload(4000)});
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/one"), "one.bin", trace));
    // Accepted because no frame has run since the first call, so nothing is downloading yet and
    // both tasks wait in the queue.
    ASSERT_TRUE(Add(peer_.Url("/two"), "two.bin", trace));
    EXPECT_EQ(Manager().TaskCount(), 2);
    // Ended() would already be true after the first file, so the test counts two finishes.
    ASSERT_TRUE(StepUntil([&] { return trace.finishes.size() == 2; }));
    EXPECT_EQ(trace.finishes, (std::vector<std::string>{"one.bin 3000/3000", "two.bin 4000/4000"}));
    EXPECT_TRUE(ReadFile(In("one.bin")) == Payload(3000));
    EXPECT_TRUE(ReadFile(In("two.bin")) == Payload(4000));
}

// On mobile data a download of up to 1 MiB goes on; a larger one stops after
// Begin, raises the wait flag and tells the error handler, keeping its file.
// Lengths are 64-bit: a 5 GB file tells its true length.
TEST_F(HttpDownloaderMgrTest, LargeDownloadsStopOnMobileData) {
    struct Case {
        std::int64_t length;
        bool proceeds;
    };
    engine::Device::SetReachability(engine::NetworkReachability::ViaMobileData);
    // 1048576 is 1024 * 1024, the last length let through, and one byte more is the first refused.
    // 5000000000 does not fit in 32 bits, so a length cut down on its way would show in the begin
    // line.
    for (const Case c : {Case{1048576, true}, Case{1048577, false}, Case{5000000000, false}}) {
        SCOPED_TRACE(c.length);
        const std::string url = "/mobile" + std::to_string(c.length);
        const std::string path = "mobile/" + std::to_string(c.length);
        // The body is capped at 1048577 bytes, so the 5 GB exist only as an announced length; the
        // download stops before the difference could matter.
        Route route{.body = Payload(static_cast<std::size_t>(std::min<std::int64_t>(c.length, 1048577)))};
        if (c.length > 1048577) route.announcedLength = c.length;
        peer_.Serve(url, route);
        Trace trace;
        ASSERT_TRUE(Add(peer_.Url(url), path, trace));
        ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
        if (c.proceeds) {
            EXPECT_EQ(trace.finishes.size(), 1u);
            EXPECT_FALSE(Manager().IsWaitDownloadOrExit());
            continue;
        }
        // The whole trace is compared, so a progress call between begin and error would fail the
        // test as well.
        EXPECT_EQ(trace.lines, (std::vector<std::string>{"begin " + std::to_string(c.length),
                                                         "error Stopped on mobile data," + peer_.Url(url)}));
        EXPECT_TRUE(Manager().IsWaitDownloadOrExit());
        EXPECT_FALSE(Manager().IsDownloading());
        EXPECT_TRUE(std::filesystem::exists(TempOf(path)));
        EXPECT_FALSE(std::filesystem::exists(In(path)));
        // Clears the wait flag, which belongs to the manager and would otherwise still be set in
        // the next case.
        Manager().WorkForground();
        EXPECT_FALSE(Manager().IsWaitDownloadOrExit());
    }
}

TEST_F(HttpDownloaderMgrTest, HandlersAddedAndRemovedOnTheRunningDownload) {
    peer_.Serve("/handlers", Route{.body = Payload(2000), .stallAfter = 1000});
    Trace trace;
    ASSERT_TRUE(Add(peer_.Url("/handlers"), "handlers.bin", trace));
    // Handlers are added to the download in progress, so it must have started; the stall at 1000
    // bytes keeps it from finishing first.
    ASSERT_TRUE(StepUntil([&] { return Manager().IsDownloading(); }));
    std::vector<std::string> heard;
    const OnDownloadFinished extra = [&](const std::string& name, std::int64_t, std::int64_t) {
        heard.push_back("extra " + name);
    };
    const OnDownloadFinished removed = [&](const std::string&, std::int64_t, std::int64_t) {
        heard.push_back("removed");
    };
    Manager().AddOnFinished(extra);
    Manager().AddOnFinished(removed);
    // The same function object is passed that was added a line earlier, and the one added before
    // it must stay.
    Manager().RemoveOnFinished(removed);
    peer_.Release();
    ASSERT_TRUE(StepUntil([&] { return trace.Ended(); }));
    // The added handler joins the one given with the task instead of replacing it, so both are
    // called once.
    EXPECT_EQ(trace.finishes.size(), 1u);
    EXPECT_EQ(heard, std::vector<std::string>{"extra handlers.bin"});
}

}  // namespace
}  // namespace downloadtest
