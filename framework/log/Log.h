#pragma once
// The framework's levelled logger. Info and error lines are written as given
// when no arguments come with them, and otherwise read as a composite format
// ("{0}", "{1}", "{{" for a brace) filled with the arguments; warnings are
// always formatted. A placeholder without an argument and a stray brace stay
// in the line as they are: formatting never fails.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/util/Payload.h"
#include "framework/log/LogLevel.h"
#include "framework/log/LogText.h"

class Log {
public:
    // Every line is written: the level stays at Normal.
    static LogLevel Level() { return mLogLevel; }

    template <class... Args>
    static void I(std::string_view message, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            Info(message, nullptr);
        } else {
            const std::vector<std::string> texts{logtext::ToLogText(args)...};
            Info(message, &texts);
        }
    }
    // An argument list built at run time; empty writes the message as given.
    static void I(std::string_view message, const engine::Payload& args);

    template <class... Args>
    static void W(std::string_view format, const Args&... args) {
        Warning(format, {logtext::ToLogText(args)...});
    }
    static void W(std::string_view format, const engine::Payload& args);

    template <class... Args>
    static void E(std::string_view message, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            Error(message, nullptr);
        } else {
            const std::vector<std::string> texts{logtext::ToLogText(args)...};
            Error(message, &texts);
        }
    }
    static void E(std::string_view message, const engine::Payload& args);
    static void E(const std::exception& exception);

    static std::string Format(std::string_view format, const std::vector<std::string>& args);

private:
    static void Info(std::string_view message, const std::vector<std::string>* args);
    static void Warning(std::string_view format, const std::vector<std::string>& args);
    static void Error(std::string_view message, const std::vector<std::string>* args);
    static std::vector<std::string> Texts(const engine::Payload& args);

    static inline const LogLevel mLogLevel = LogLevel::Normal;
};
