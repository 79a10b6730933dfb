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
    std::fprintf(stderr, "%s%.*s\n", Prefix(severity), static_cast<int>(text.size()), text.data());
}

}  // namespace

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

void LogSink::Write(LogSeverity severity, std::string_view text) {
    Writer writer;
    {
        std::lock_guard lock(Mutex());
        if (Muted()) return;
        writer = CurrentWriter();
    }
    // Called outside the lock so a writer may log again without deadlocking.
    if (writer) writer(severity, text);
}

LogSink::Writer LogSink::SetWriter(Writer writer) {
    std::lock_guard lock(Mutex());
    Writer previous = std::move(CurrentWriter());
    CurrentWriter() = std::move(writer);
    return previous;
}

void LogSink::SetMuted(bool muted) {
    std::lock_guard lock(Mutex());
    Muted() = muted;
}

LogCapture::LogCapture(bool forward) : state_(std::make_shared<State>()) {
    // The writer holds the state, never the capture itself.
    state_->previous = LogSink::SetWriter([state = state_, forward](LogSeverity severity, std::string_view text) {
        {
            std::lock_guard lock(state->mutex);
            state->lines.push_back({severity, std::string(text)});
        }
        if (forward && state->previous) state->previous(severity, text);
    });
}

LogCapture::~LogCapture() { LogSink::SetWriter(state_->previous); }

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
