/*
 * Sends each log line to one writer and then to the listeners, and lets a capture stand in as the
 * writer for a while. The writer, the mute flag and the listener list are function-local statics
 * guarded by one mutex; Write copies what it needs under the lock and calls out after releasing
 * it. LogCapture installs a writer that appends to a state it shares with the capture, and its
 * destructor puts the earlier writer back, so nested captures must end in reverse order.
 */
#include "engine/base/LogSink.h"

#include <cstdio>

namespace engine {
namespace {

const char* Prefix(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Error: return "E ";
        case LogSeverity::Warning: return "W ";
        case LogSeverity::Info: return "I ";
    }
    return "? ";
}

void WriteToStderr(LogSeverity severity, std::string_view text) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(severity), static_cast<int>(text.size()), text.data());
}

}  // namespace

// Built on first use, so code that logs during another file's static initialization still finds it
// ready.
std::mutex& LogSink::Mutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink::Writer& LogSink::CurrentWriter() {
    static Writer writer = WriteToStderr;
    return writer;
}

bool& LogSink::Muted() {
    static bool muted = false;
    return muted;
}

std::vector<std::pair<int, std::shared_ptr<const LogSink::Listener>>>& LogSink::Listeners() {
    static std::vector<std::pair<int, std::shared_ptr<const Listener>>> listeners;
    return listeners;
}

void LogSink::Write(LogSeverity severity, std::string_view text) {
    Writer writer;
    std::vector<std::shared_ptr<const Listener>> listeners;
    {
        std::lock_guard lock(Mutex());
        if (Muted()) return;
        writer = CurrentWriter();
        // Copying the shared pointers keeps a listener alive through its call even if it is
        // removed meanwhile.
        for (const auto& entry : Listeners()) listeners.push_back(entry.second);
    }
    // Called outside the lock so a writer or a listener may log again
    // without deadlocking.
    if (writer) writer(severity, text);
    for (const auto& listener : listeners) (*listener)(severity, text);
}

int LogSink::AddListener(Listener listener) {
    static int nextId = 0;
    auto shared = std::make_shared<const Listener>(std::move(listener));
    std::lock_guard lock(Mutex());
    // Ids are counted under the lock and start at 1.
    const int id = ++nextId;
    Listeners().emplace_back(id, std::move(shared));
    return id;
}

void LogSink::RemoveListener(int id) {
    std::lock_guard lock(Mutex());
    auto& listeners = Listeners();
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

LogSink::Writer LogSink::SetWriter(Writer writer) {
    std::lock_guard lock(Mutex());
    Writer previous = std::move(CurrentWriter());
    CurrentWriter() = std::move(writer);
    return previous;
}

void LogSink::WrapWriter(const std::function<Writer(Writer previous)>& wrap) {
    std::lock_guard lock(Mutex());
    // The wrap function runs with the mutex held, so it must not log or call other LogSink
    // functions: the mutex is not recursive.
    CurrentWriter() = wrap(CurrentWriter());
}

void LogSink::SetMuted(bool muted) {
    std::lock_guard lock(Mutex());
    Muted() = muted;
}

LogCapture::LogCapture(bool forward) : state_(std::make_shared<State>()) {
    // The writer holds the state and its own copy of the previous writer,
    // never the capture itself, and is complete before it is installed.
    LogSink::WrapWriter([this, forward](LogSink::Writer previous) -> LogSink::Writer {
        // Copied before the next line, which may move from previous.
        previous_ = previous;
        LogSink::Writer forwardTo = forward ? std::move(previous) : LogSink::Writer{};
        return [state = state_, forwardTo = std::move(forwardTo)](LogSeverity severity, std::string_view text) {
            {
                std::lock_guard lock(state->mutex);
                state->lines.push_back({severity, std::string(text)});
            }
            // Forwarded after the state's lock is released, so a writer that logs again can come
            // back through this capture without deadlocking.
            if (forwardTo) forwardTo(severity, text);
        };
    });
}

LogCapture::~LogCapture() { LogSink::SetWriter(previous_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> texts;
    texts.reserve(state_->lines.size());
    for (const auto& line : state_->lines) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not matches: a line "ab ab" adds 1 for "ab", and an empty fragment
// matches every line.
std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    std::size_t count = 0;
    for (const auto& line : state_->lines) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
