#include "online/server/SaveAnswers.h"

#include <array>
#include <string_view>

#include "core/game/GameManager.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/JsonAccess.h"
#include "engine/json/RecordSerializer.h"
#include "framework/log/Log.h"
#include "online/server/ServerAnswer.h"
#include "core/world/TimeUtil.h"

namespace {

void Run(const std::function<void(bool)>& callback, bool value) {
    if (callback) callback(value);
}

struct ReadCounters {
    bool ok = true;
    AdTimes times;
};

// The five advertisement counters, each 0 when the answer lacks it.
ReadCounters Counters(const engine::json::JsonValue& answer) {
    ReadCounters read;
    const auto take = [&](std::string_view key, int& field) {
        std::optional<std::int32_t> value;
        if (!ServerAnswer::ReadOptionalInt(answer, "reqData", key, value)) read.ok = false;
        field = value.value_or(0);
    };
    take("wood_times", read.times.getwoodtimes);
    take("buy_goods_times", read.times.buygoodstimes);
    take("speed_up_times", read.times.speeduptimes);
    take("beg_times", read.times.begtimes);
    take("ad_total_times", read.times.adtotaltimes);
    return read;
}

}  // namespace

void SaveAnswers::OnSaveData(const std::string& text, const std::function<void(bool)>& callback) {
    if (text == ServerAnswer::kRetry) {
        Log::E("server callback empty msg");
        Run(callback, false);
        return;
    }
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "saveData");
    if (!answer) return;
    const std::optional<std::int32_t> result = ServerAnswer::RequireInt(*answer, "saveData", "result");
    if (result) Run(callback, *result == 0);
}

void SaveAnswers::OnReqData(const std::string& text, const std::function<void(bool)>& callback) {
    if (ServerAnswer::IsEmpty(text)) return;
    const ServerAnswer::LogAtEnd log(text);
    const std::optional<engine::json::JsonValue> answer = ServerAnswer::Parse(text, "reqData");
    if (!answer || engine::json::GetInt32(*answer, "result") != 0) {
        Run(callback, false);
        return;
    }

    // Everything is checked before anything changes: a half-applied answer
    // would leave the slots of one answer beside the bag of none.
    static constexpr std::array<std::string_view, 5> kRequired{"allData", "time", "wood", "tarrowState", "itemList"};
    for (const std::string_view key : kRequired) {
        if (!ServerAnswer::Has(*answer, key)) {
            ServerAnswer::LogMalformed("reqData", key);
            Run(callback, false);
            return;
        }
    }
    LoadAllData data;
    std::string error;
    if (!engine::json::FromValue(*answer, data, &error)) {
        Log::E("reqData answer cannot be read: " + error);
        Run(callback, false);
        return;
    }
    // The game clock is built on this time; one that is not a time at all
    // would run it into overflow.
    if (!ServerAnswer::IsServerTime(data.time, "reqData")) {
        Run(callback, false);
        return;
    }
    const ReadCounters counters = Counters(*answer);
    if (!counters.ok) {
        Run(callback, false);
        return;
    }

    TimeUtil::Receive(data.time);
    GameSaveUtil::AllData = data;
    Run(callback, true);
    // The callback has built the live state record; the server's own state goes into it.
    if (GameManager* game = GameManager::Instance()) {
        game->UpdateItemList(data.itemList);
        game->SetTarrowState(data.tarrowState);
        game->SetAdTimes(counters.times);
    }
}
