/*
 * Turns the real-name answers into callbacks. The identity check reports failure through end, so
 * its caller learns of an empty or unreadable answer too, while the play-time query simply runs no
 * callback when it fails.
 */
#include "online/server/RealNameAnswers.h"

#include "engine/json/JsonAccess.h"
#include "online/server/ServerAnswer.h"
#include "framework/message/MessageBox.h"

namespace {

void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

void RealNameAnswers::OnVerifyIdName(const std::string& text, const std::function<void()>& pass,
                                     const std::function<void()>& end) {
    if (ServerAnswer::IsEmpty(text)) {
        Run(end);
        return;
    }
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "verifyIdName");
    // An answer that did not parse yields an empty errcode, so it shares the branch below with an
    // object that lacks the member.
    const std::optional<std::int32_t> errcode =
        answer ? engine::json::GetInt32(*answer, "errcode") : std::optional<std::int32_t>{};
    if (!errcode) {
        Run(end);
        return;
    }
    if (*errcode == 0) {
        // pass is copied into the closure because the box can be closed after this handler has
        // returned, when the caller's reference may be gone. The button pressed makes no
        // difference.
        MessageBox::Show(kPassedDoc, [pass](MsgBoxBtnType) { Run(pass); });
    } else {
        // Code 15 shows text 879, and any other non-zero code shows 878. Unlike pass, end is not
        // tied to the closing of the box.
        MessageBox::Show(*errcode == kNumberRefusedCode ? kNumberRefusedDoc : kRefusedDoc);
        Run(end);
    }
}

void RealNameAnswers::OnGameTimeState(const std::string& text, const std::function<void(int, int)>& callback) {
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "getGameTimeState");
    if (!answer) return;
    if (engine::json::GetInt32(*answer, "errcode") == 0) {
        const std::optional<std::int32_t> verifyState =
            ServerAnswer::RequireInt(*answer, "getGameTimeState", "id_verify_state");
        // Read only when the first state was readable, so that one bad answer logs one missing
        // member.
        const std::optional<std::int32_t> timeState =
            verifyState ? ServerAnswer::RequireInt(*answer, "getGameTimeState", "game_time_state")
                        : std::optional<std::int32_t>{};
        if (verifyState && timeState && callback) callback(*verifyState, *timeState);
    }
}
