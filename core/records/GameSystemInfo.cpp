/*
 * Builds the state a new player starts in: the clock is paused, the visitor is present and the old
 * man is listening, so a story waits from the start. Each field is assigned, so a used record can
 * be reset too.
 */
#include "core/records/GameSystemInfo.h"

#include "core/records/RecordHooks.h"
#include "core/records/StateTypes.h"
#include "core/tables/ConstDataModel.h"

namespace {
constexpr int kFirstStoryConstant = 1017;
}

GameSystemInfo& GameSystemInfo::GameSystemInfoInit() {
    // Read once, so that the three times taken from it are equal.
    const std::int64_t now = RecordHooks::ServerTime();
    OMState = static_cast<int>(OldManStateType::Listening);
    OMMakeOverTime = 0;
    OMMakeStartTime = 0;
    OState = static_cast<int>(TarrowStateType::Idle);
    TarrowBackTime = now;
    VState = static_cast<int>(VisitorStateType::Exist);
    LastPerfumeLevel = 1;
    RepeatCount = 0;
    TarrowLastTime = now;
    FemaleTarrowBringWood = 0;
    GameStartTime = now;
    GamePauseTime = 0;
    GamePause = true;
    HasWife = false;
    RandomStoryId = ConstDataModel::Instance().GetInt(kFirstStoryConstant);
    Level = 1;
    Level2 = 0;
    tutoialList.clear();
    return *this;
}

GameSystemInfo& GameSystemInfo::Copy(const GameSystemInfo& other) {
    // Plain assignment already gives the list storage of its own.
    *this = other;
    return *this;
}
