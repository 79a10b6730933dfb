/*
 * Keeps the single stream that loggers push into, and forwards its entries to the engine log at
 * Info severity.
 */
#include "devtools/samples/reactive/ObservableLogger.h"

#include "engine/base/LogSink.h"

namespace rx {

Subject<LogEntry>& ObservableLogger::Listener() {
    static Subject<LogEntry> listener;
    return listener;
}

Disposable LogToEngineLog() {
    return ObservableLogger::Listener().Subscribe(
        [](const LogEntry& entry) { engine::LogSink::Write(engine::LogSeverity::Info, entry.ToString()); });
}

}  // namespace rx
