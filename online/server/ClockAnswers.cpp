/*
 * Applies the answers that carry the server time and the mate's state. Both handlers follow the
 * same path: drop empty text, arrange the closing log line, parse, read the members into
 * optionals, and only then change the game and run the callback. An optional that is still empty
 * at that point means its part of the game stays as it is.
 */
#include "online/server/ClockAnswers.h"

#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "engine/json/JsonAccess.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "online/server/ServerAnswer.h"
#include "core/world/TimeUtil.h"

void ClockAnswers::OnReqTime(const std::string& text, const std::function<void()>& callback) {
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "reqTime");
    if (!answer) return;

    // Everything is read before anything changes: a member of another type
    // fails the whole answer.
    std::optional<std::int32_t> timeStamp;
    std::optional<std::int32_t> woodResult;
    std::optional<std::int32_t> woodTimes;
    std::optional<std::int32_t> nexttime;
    std::optional<std::int32_t> mailResult;
    std::optional<std::int32_t> mailState;
    // The chain stops at the first member of a wrong type, so one bad answer logs one line. The
    // optionals after it stay empty, which is harmless because readable is then false.
    const bool readable = ServerAnswer::ReadOptionalInt(*answer, "reqTime", "timeStamp", timeStamp) &&
                          ServerAnswer::ReadOptionalInt(*answer, "reqTime", "woodResult", woodResult) &&
                          ServerAnswer::ReadOptionalInt(*answer, "reqTime", "nexttime", nexttime) &&
                          ServerAnswer::ReadOptionalInt(*answer, "reqTime", "mailResult", mailResult);
    const bool timed = readable && timeStamp.value_or(0) > 0;
    // An empty optional never equals 0, so an answer without woodResult makes woodTimes
    // unnecessary. The same holds for the mail pair.
    const bool wood = woodResult == 0;
    const bool mail = mailResult == 0;
    if (timed && wood) woodTimes = ServerAnswer::RequireInt(*answer, "reqTime", "woodTimes");
    if (timed && mail) mailState = ServerAnswer::RequireInt(*answer, "reqTime", "mailState");
    // A promised but unreadable counter drops the time as well: woodResult 0 without woodTimes
    // changes nothing, even with a good timeStamp.
    if (!timed || (wood && !woodTimes) || (mail && !mailState)) return;

    TimeUtil::Receive(*timeStamp);
    if (ResourcesSystem* resources = ResourcesSystem::Existing()) {
        if (woodTimes) resources->CanClickTimes = *woodTimes;
        // Applied whatever woodResult says, unlike the counter above.
        if (nexttime) resources->nexttime = *nexttime;
    }
    if (mailState) {
        // The flag is set before the event goes out, so that a listener reading it sees the new
        // value.
        if (GameManager* game = GameManager::Instance()) game->IsNewSysMail = *mailState == 1;
        KEventSystem::SendEvent(GameSystemEvents::SysMailStateUpdate);
    }
    if (callback) callback();
}

void ClockAnswers::OnTarrowState(const std::string& text, const std::function<void()>& callback) {
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "getTarrowState");
    if (!answer) return;
    std::optional<std::int32_t> tarrowState;
    // With another result the member is not looked up, so a refusal is not logged as malformed.
    if (engine::json::GetInt32(*answer, "result") == 0) {
        tarrowState = ServerAnswer::RequireInt(*answer, "getTarrowState", "tarrowState");
    }
    if (tarrowState) {
        if (GameManager* game = GameManager::Instance()) game->SetTarrowState(*tarrowState);
        if (callback) callback();
    }
}
