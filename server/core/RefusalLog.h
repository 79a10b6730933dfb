#pragma once
// Refusals are logged, but a flood of them (a client hammering the server)
// must not flood the log: at most a few lines per interval, then one line
// that counts what was left out.
#include <chrono>
#include <mutex>
#include <string>

namespace server {

class RefusalLog {
public:
    static RefusalLog& Instance();

    void Warn(const std::string& line);

    // Lines allowed per interval; starts a new interval.
    void SetLimit(int linesPerInterval, std::chrono::milliseconds interval);

private:
    std::mutex mutex_;
    int linesPerInterval_ = 20;
    std::chrono::milliseconds interval_{10000};
    std::chrono::steady_clock::time_point intervalStart_{};
    int written_ = 0;
    long long suppressed_ = 0;
};

}  // namespace server
