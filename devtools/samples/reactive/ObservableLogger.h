#pragma once
// The stream library's own log: named loggers push entries to one listener
// stream, which an application routes wherever it likes (the samples: to the
// engine log).
#include <string>

#include "devtools/samples/reactive/Subject.h"

namespace rx {

struct LogEntry {
    std::string LoggerName;
    std::string Message;

    // "[L Log] message"
    std::string ToString() const { return "[" + LoggerName + "] " + Message; }
};

class ObservableLogger {
public:
    static Subject<LogEntry>& Listener();
};

class Logger {
public:
    explicit Logger(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void Log(const std::string& message) const { ObservableLogger::Listener().OnNext({name_, message}); }

private:
    std::string name_;
};

// Writes every entry of the listener stream to the engine log until disposed.
Disposable LogToEngineLog();

}  // namespace rx
