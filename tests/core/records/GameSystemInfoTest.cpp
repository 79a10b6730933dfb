/*
 * Checks the two calls that fill a GameSystemInfo in place. GameSystemInfoInit sets a new player's
 * values, with its times taken from RecordHooks::serverTime, and Copy takes over another record
 * without sharing its list.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "core/records/GameSystemInfo.h"
#include "core/records/StateTypes.h"

using GameSystemInfoTest = CoreTest;

TEST_F(GameSystemInfoTest, NewPlayerValues) {
    // A fixed clock gives the three time fields one known value to be compared with.
    RecordHooks::serverTime = [] { return std::int64_t{1700000123}; };
    GameSystemInfo info;
    // A leftover entry shows that Init clears the list.
    info.tutoialList = {9};
    info.GameSystemInfoInit();

    EXPECT_EQ(info.OMState, static_cast<int>(OldManStateType::Listening));
    EXPECT_EQ(info.OState, static_cast<int>(TarrowStateType::Idle));
    EXPECT_EQ(info.VState, static_cast<int>(VisitorStateType::Exist));
    EXPECT_TRUE(info.GamePause);
    EXPECT_EQ(info.GamePauseTime, 0);
    EXPECT_EQ(info.GameStartTime, 1700000123);
    EXPECT_EQ(info.TarrowBackTime, 1700000123);
    EXPECT_EQ(info.TarrowLastTime, 1700000123);
    EXPECT_EQ(info.Level, 1);
    EXPECT_EQ(info.Level2, 0);
    EXPECT_EQ(info.RandomStoryId, 7);  // constant 1017 of the fixture table
    EXPECT_EQ(info.LastPerfumeLevel, 1);
    EXPECT_EQ(info.RepeatCount, 0);
    EXPECT_EQ(info.OMMakeOverTime, 0);
    EXPECT_EQ(info.OMMakeStartTime, 0);
    EXPECT_EQ(info.FemaleTarrowBringWood, 0);
    EXPECT_TRUE(info.tutoialList.empty());
    EXPECT_FALSE(info.HasWife);
}

TEST_F(GameSystemInfoTest, CopyHasATutorialListOfItsOwn) {
    GameSystemInfo live;
    live.GameSystemInfoInit();
    live.tutoialList = {1, 2};
    live.Level = 3;

    GameSystemInfo copy;
    // Copy returns the record it filled, so the 4 goes into copy and must not appear in live.
    copy.Copy(live).tutoialList.push_back(4);

    EXPECT_EQ(live.tutoialList, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy.tutoialList, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(copy.Level, 3);
    // Comparing the written JSON covers each field that is saved, without naming them here.
    EXPECT_EQ(engine::json::WriteRecord(GameSystemInfo{}.Copy(live)), engine::json::WriteRecord(live));
}
