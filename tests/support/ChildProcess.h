#pragma once
// A program started by a test: its own environment, its output into a file,
// waited for with a time limit, and never left running after the test.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace apptest {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // env entries replace or add to the test's environment; an empty value
    // removes the variable. keepFd stays open in the child (all others close
    // on exec as usual); -1 for none. False, with the reason, when it did not start.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const std::filesystem::path& output, int keepFd,
               std::string& error);
    // The exit status, or nothing when it did not end in time (it is then killed).
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Xvfb on a display number of its own choosing, or nothing and the reason.
class VirtualDisplay {
public:
    bool Start(std::string& error);
    const std::string& name() const { return name_; }

private:
    ChildProcess server_;
    std::string name_;
};

}  // namespace apptest
