#pragma once
// The process's one place where log lines go. Every layer writes through it;
// tests capture it to check the lines a flow wrote.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogSeverity { Error, Warning, Info };

struct LogLine {
    LogSeverity severity;
    std::string text;
};

class LogSink {
public:
    using Writer = std::function<void(LogSeverity, std::string_view)>;

    // Thread-safe: the HTTP and downloader workers may log too.
    static void Write(LogSeverity severity, std::string_view text);

    // Replaces the writer (stderr by default); returns the previous one.
    static Writer SetWriter(Writer writer);
    // Replaces the writer with one made from the writer it replaces. The new
    // writer is built before any thread can call it, so whatever it keeps of
    // the previous one is complete by the time another thread sees it.
    static void WrapWriter(const std::function<Writer(Writer previous)>& wrap);
    // Lines are dropped entirely while muted (benchmarks, noisy tests).
    static void SetMuted(bool muted);

    // Listeners hear every line after the writer, on the thread that wrote
    // it, whatever writer is installed (captures come and go beneath them).
    // A listener removed while another thread is inside it may still finish
    // that one call.
    using Listener = std::function<void(LogSeverity, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

private:
    static std::mutex& Mutex();
    static Writer& CurrentWriter();
    static bool& Muted();
    static std::vector<std::pair<int, std::shared_ptr<const Listener>>>& Listeners();
};

// Records every line written while it lives, and still forwards them to the
// writer it replaced only when asked to. Nest-safe: restores what it found.
class LogCapture {
public:
    explicit LogCapture(bool forward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();

private:
    // Shared with the installed writer: another thread may still be inside
    // it, holding a copy, when the capture ends.
    struct State {
        std::mutex mutex;
        std::vector<LogLine> lines;
    };
    std::shared_ptr<State> state_;
    // Set before the capture's writer is installed and never changed after.
    LogSink::Writer previous_;
};

}  // namespace engine
