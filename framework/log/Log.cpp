/*
 * Turns arguments into text, fills them into a format and hands the line to the engine's sink. I,
 * W and E convert their arguments first and pass them to Info, Warning and Error, which drop the
 * line if the level is too low. The logtext functions serve both the header's templates and
 * payloads, whose types are known only at run time.
 */
#include "framework/log/Log.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/base/LogSink.h"
#include "engine/core/util/TypeName.h"

namespace logtext {

// Gives the fewest digits that read back as the same double, whatever the locale: 0.5 becomes
// "0.5". That form fits well within 64 characters, so the result's error code is not checked.
std::string FromDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FromObject(const engine::Object* object) {
    // A destroyed object reads as "null", just like a missing one.
    return object && object->IsAlive() ? object->name() : std::string("null");
}

// any_cast matches the stored type exactly, without conversion, so a type needs its own line to be
// printed as a value. One not listed, such as unsigned short, reads as its type name.
std::string FromAny(const std::any& value) {
    if (!value.has_value()) return {};
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    if (const auto* text = std::any_cast<const char*>(&value)) return *text ? std::string(*text) : std::string();
    if (const auto* text = std::any_cast<std::string_view>(&value)) return std::string(*text);
    if (const auto* number = std::any_cast<int>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<long>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<long long>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<unsigned>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<unsigned long>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<unsigned long long>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<short>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<float>(&value)) return FromDouble(*number);
    if (const auto* number = std::any_cast<double>(&value)) return FromDouble(*number);
    if (const auto* flag = std::any_cast<bool>(&value)) return *flag ? "True" : "False";
    if (const auto* letter = std::any_cast<char>(&value)) return std::string(1, *letter);
    return engine::DemangleTypeName(value.type());
}

}  // namespace logtext

namespace {

// The argument index of a placeholder starting at format[open] ('{'), and
// where it ends; nothing when the text there is no placeholder.
std::optional<std::size_t> ReadPlaceholder(std::string_view format, std::size_t open, std::size_t& close) {
    std::size_t i = open + 1;
    std::size_t index = 0;
    bool digits = false;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        // For "{12}" the index goes from 0 to 1, then 1 * 10 + 2 = 12.
        index = index * 10 + static_cast<std::size_t>(format[i] - '0');
        digits = true;
        // Ends a long run of digits before the index can overflow; the text then stays in the line
        // unfilled.
        if (index > 1000000) return std::nullopt;
        ++i;
    }
    // "{}" and "{name}" end here and are kept as plain text.
    if (!digits) return std::nullopt;
    // Alignment and format parts (",10", ":F2") are accepted and not applied.
    if (i < format.size() && (format[i] == ',' || format[i] == ':')) {
        while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
    }
    if (i >= format.size() || format[i] != '}') return std::nullopt;
    close = i;
    return index;
}

}  // namespace

// Makes one pass from left to right: "{0} of {1}" with "3" and "5" gives "3 of 5", and "{{0}}"
// gives "{0}". Inserted arguments are not scanned again, so braces inside them are kept.
std::string Log::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            std::size_t close = 0;
            if (auto index = ReadPlaceholder(format, i, close); index && *index < args.size()) {
                out += args[*index];
                // Stops on the closing brace; the loop's own step then moves past it.
                i = close;
                continue;
            }
            // Only the brace is copied, and the scan goes on behind it, so "{9}" without a tenth
            // argument comes out whole.
            out += c;
        } else if (c == '}') {
            out += c;
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Log::Texts(const engine::Payload& args) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const auto& arg : args) texts.push_back(logtext::FromAny(arg));
    return texts;
}

void Log::Info(std::string_view message, const std::vector<std::string>* args) {
    if (mLogLevel < LogLevel::Normal) return;
    // Skipping Format keeps doubled braces as they are: "{{" is written as two characters here,
    // but as one when arguments are present.
    if (!args || args->empty()) {
        engine::LogSink::Write(engine::LogSeverity::Info, message);
    } else {
        engine::LogSink::Write(engine::LogSeverity::Info, Format(message, *args));
    }
}

void Log::Warning(std::string_view format, const std::vector<std::string>& args) {
    if (mLogLevel < LogLevel::Warning) return;
    engine::LogSink::Write(engine::LogSeverity::Warning, Format(format, args));
}

void Log::Error(std::string_view message, const std::vector<std::string>* args) {
    if (mLogLevel < LogLevel::Error) return;
    if (!args || args->empty()) {
        engine::LogSink::Write(engine::LogSeverity::Error, message);
    } else {
        engine::LogSink::Write(engine::LogSeverity::Error, Format(message, *args));
    }
}

void Log::I(std::string_view message, const engine::Payload& args) {
    const std::vector<std::string> texts = Texts(args);
    Info(message, &texts);
}

void Log::W(std::string_view format, const engine::Payload& args) { Warning(format, Texts(args)); }

void Log::E(std::string_view message, const engine::Payload& args) {
    const std::vector<std::string> texts = Texts(args);
    Error(message, &texts);
}

void Log::E(const std::exception& exception) {
    // This threshold is lower than that of Error: at level Exception, exceptions are written while
    // other errors are dropped. The text is not formatted, so braces in it are kept.
    if (mLogLevel < LogLevel::Exception) return;
    engine::LogSink::Write(engine::LogSeverity::Error, exception.what());
}
