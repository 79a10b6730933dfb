// The resumable downloader end to end: a 32 MB file from a loopback peer
// through HttpDownloaderMgr into its temporary file and into place, the
// frame loop stepped as fast as it goes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "devtools/download/HttpDownloaderMgr.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Clock.h"

namespace {

// Answers every request with the same body and closes.
class BodyPeer {
public:
    // The listening socket is fully set up before the thread starts, because Serve uses listener_
    // and body_ at once. A connection made right after construction waits in the listen queue
    // until Serve accepts it.
    explicit BodyPeer(std::size_t size) : body_(size, 'x') {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still zero here, so the system picks a free port. getsockname then reads
        // back which one it was, and Url builds on that number.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener_, 4);
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BodyPeer() {
        // The order matters: the flag lets Serve leave its loop, the join waits for it, and only
        // then is the socket closed, so the thread never polls a closed descriptor.
        stopping_ = true;
        thread_.join();
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file"; }

private:
    void Serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // A bounded wait instead of a blocking accept, so that stopping_ is read again at
            // least every 20 ms while no client connects.
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            char buffer[4096];
            std::string request;
            // A request can arrive in pieces, so they are gathered until the blank line that ends
            // the headers. Its content is not looked at.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            Send(connection, head);
            Send(connection, body_);
            close(connection);
        }
    }
    // send may take fewer bytes than offered, so the rest is sent from where it stopped.
    // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of a
    // signal that ends the process.
    static void Send(int connection, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return;
            done += static_cast<std::size_t>(sent);
        }
    }

    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

void BM_DownloadToFile(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    engine::LogSink::SetMuted(true);
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("bench-download-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    HttpDownloaderMgr::SetDownloadFolder(folder);
    // Declared outside the application's block, so the peer still answers until the application is
    // gone.
    BodyPeer peer(size);
    {
        // A real clock: on the manual one every fast frame would count toward the time-out.
        engine::ApplicationSettings settings;
        settings.clock = std::make_unique<engine::RealClock>();
        engine::Application app(std::move(settings));
        for (auto _ : state) {
            // Both callbacks set the flag, so an error ends the wait below as well.
            bool done = false;
            const OnDownloadError onError = [&](const std::string&) { done = true; };
            const OnDownloadFinished onFinished = [&](const std::string&, std::int64_t, std::int64_t) { done = true; };
            HttpDownloaderMgr::Instance()->AddDownloadTask(peer.Url(), "file.bin", nullptr, onError, onFinished);
            while (!done) app.Step();
            // Deleting the file is kept out of the measured time, and the next download again
            // finds no finished file.
            state.PauseTiming();
            std::filesystem::remove(folder / "file.bin");
            state.ResumeTiming();
        }
    }
    HttpDownloaderMgr::SetDownloadFolder({});
    std::filesystem::remove_all(folder);
    engine::LogSink::SetMuted(false);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
// The argument is 32 * 1,048,576 = 33,554,432 bytes. Real time is used because part of the work
// happens on the peer's thread, which the CPU time of this thread would leave out.
BENCHMARK(BM_DownloadToFile)->Arg(32 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
