/*
 * Runs helper programs for tests and makes sure they end. Start builds the environment and
 * arguments and spawns the program with its output sent to a file; Wait polls for its exit and
 * Stop ends it, as the destructor also does. They share pid_, which is above zero only while a
 * child has still to be reaped. VirtualDisplay builds on this to run Xvfb and learns its display
 * number through a pipe.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::filesystem::path& output,
                         int keepFd, std::string& error) {
    // Starts from this process's environment and lays env over it. A variable given an empty value
    // is removed from the child's environment, not set to empty.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            merged.erase(name);
        } else {
            merged[name] = value;
        }
    }
    std::vector<std::string> envTexts;
    for (const auto& [name, value] : merged) envTexts.push_back(name + "=" + value);
    // These pointers lead into the strings of envTexts, so that vector must be complete first and
    // stay unchanged until the spawn; argv depends on argTexts in the same way.
    std::vector<char*> envp;
    for (std::string& text : envTexts) envp.push_back(text.data());
    envp.push_back(nullptr);

    std::vector<std::string> argTexts{program};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argTexts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of standard output, since it copies whatever that descriptor refers
    // to at that point; both streams then share the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    (void)keepFd;  // a descriptor without close-on-exec is inherited as it is
    const int result = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (result != 0) {
        pid_ = -1;
        error = program + ": " + std::strerror(result);
        return false;
    }
    return true;
}

// Returns the exit code, or 128 plus the signal number for a child ended by a signal, so SIGKILL
// (9) gives 137. The result is empty when there is no child, when waiting fails, or when the limit
// passes, in which case the child is stopped as well.
std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the pid may be reused by the system, so it is forgotten at once and
            // Stop cannot signal a stranger.
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > until) {
            Stop();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Allows about two seconds (100 rounds of 20 ms) for a clean end before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    // Blocks until the killed child is reaped, so it does not remain as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool VirtualDisplay::Start(std::string& error) {
    std::string program;
    // The loop does not stop at the first hit, so /usr/local/bin wins when both exist.
    for (const char* candidate : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (access(candidate, X_OK) == 0) program = candidate;
    }
    if (program.empty()) {
        error = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    // Xvfb picks a free display and writes its number to the pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Only the read end is closed on exec; the write end must stay open in Xvfb, which gets its
    // number on the command line.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("xvfb-" + std::to_string(getpid()) + ".log");
    const bool started = server_.Start(program,
                                       {"-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x1400x24",
                                        "-nolisten", "tcp", "-noreset"},
                                       {}, log, pipeFds[1], error);
    // While this process held the write end, the read below would never see end of file if Xvfb
    // exited early.
    close(pipeFds[1]);
    if (!started) {
        close(pipeFds[0]);
        return false;
    }
    std::string number;
    pollfd waitFor{pipeFds[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A read may bring only part of the number, so pieces are gathered until the newline. Polling
    // in steps of 100 ms lets the ten-second limit take effect even when nothing arrives.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        if (poll(&waitFor, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    std::error_code ignored;
    if (number.empty()) {
        server_.Stop();
        error = "Xvfb did not start (see " + log.string() + ")";
        return false;
    }
    // The log is removed only on success, because the error text above points to it.
    std::filesystem::remove(log, ignored);
    // "99" and a newline from the pipe become ":99".
    name_ = ":" + number;
    return true;
}

}  // namespace apptest
