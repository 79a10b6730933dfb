#include "ChildServer.h"

#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace servertest {

ChildServer::ChildServer(std::filesystem::path config, std::filesystem::path database)
    : config_(std::move(config)), database_(std::move(database)) {}

ChildServer::~ChildServer() {
    if (pid_ > 0) {
        Kill(SIGKILL);
        Wait();
    }
    if (drain_.joinable()) drain_.join();
}

bool ChildServer::Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string program = GAME_SERVER_PROGRAM;
    const std::string config = config_.string();
    const std::string database = database_.string();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Should the test program die before it reaps the server (a crash, an
        // abort), the server goes with it instead of serving on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), "--config", config.c_str(), "--port", "0", "--db", database.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    stderrPipe_ = fds[0];
    if (pid_ < 0) return false;

    // Read the log until the line that names the port.
    const std::regex listening(R"(listening on http://[^:]+:(\d+)/)");
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{stderrPipe_, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(stderrPipe_, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        std::smatch match;
        if (std::regex_search(seen, match, listening)) port_ = std::stoi(match[1].str());
    }
    // Keep reading so that the child never blocks on a full pipe.
    const int fd = stderrPipe_;
    drain_ = std::thread([fd] {
        char buffer[512];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    });
    return port_ != 0;
}

void ChildServer::Kill(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

int ChildServer::Wait() {
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    if (drain_.joinable()) drain_.join();
    return status;
}

}  // namespace servertest
