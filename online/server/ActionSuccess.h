#pragma once
// The common start of a game-action answer handler: an empty text or
// "retry" is logged and stops; the text must be a JSON object whose "result"
// is 0. The answer text is logged when the handler returns, on every path.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"
#include "online/server/AnswerFields.h"
#include "online/server/ServerAnswer.h"

class ActionSuccess {
public:
    ActionSuccess(const std::string& text, std::string_view endpoint);
    ActionSuccess(const ActionSuccess&) = delete;
    ActionSuccess& operator=(const ActionSuccess&) = delete;

    explicit operator bool() const { return succeeded_; }
    AnswerFields Fields() const { return AnswerFields(*answer_, endpoint_); }

private:
    std::string_view endpoint_;
    std::optional<ServerAnswer::LogAtEnd> log_;
    std::optional<engine::json::JsonValue> answer_;
    bool succeeded_ = false;
};
