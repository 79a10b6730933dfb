#pragma once
// The game-server program run as a child process, for what only a real
// process can show: a kill in the middle of work, a signal that stops it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <thread>

namespace servertest {

class ChildServer {
public:
    ChildServer(std::filesystem::path config, std::filesystem::path database);
    ~ChildServer();

    // Starts the program on a free port and waits until it listens.
    bool Start();
    int Port() const { return port_; }
    void Kill(int signal);
    // Waits for the child to end; returns its raw wait status.
    int Wait();

private:
    std::filesystem::path config_;
    std::filesystem::path database_;
    pid_t pid_ = -1;
    int port_ = 0;
    int stderrPipe_ = -1;
    std::thread drain_;
};

}  // namespace servertest
