/*
 * Checks that constants are found by id and read as an integer, a float or a text, and what
 * duplicate and absent ids give.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "core/tables/ConstDataModel.h"
#include "engine/base/LogSink.h"

using ConstDataModelTest = CoreTest;

TEST_F(ConstDataModelTest, ValuesById) {
    const ConstDataModel& constants = ConstDataModel::Instance();
    EXPECT_EQ(constants.GetInt(1049), 600);
    EXPECT_FLOAT_EQ(constants.GetFloat(1002), 1.5f);
    // One row can carry all three values, and the getter chooses the column: id 9010 gives 3, 0.25
    // or "hello".
    EXPECT_EQ(constants.GetInt(9010), 3);
    EXPECT_FLOAT_EQ(constants.GetFloat(9010), 0.25f);
    EXPECT_EQ(constants.GetString(9010), "hello");
    ASSERT_NE(constants.GetConstDataById(1017), nullptr);
    EXPECT_EQ(constants.GetConstDataById(1017)->valueInt, 7);
}

TEST_F(ConstDataModelTest, TheFirstRowOfAnIdWins) { EXPECT_EQ(ConstDataModel::Instance().GetInt(9020), 1); }

TEST_F(ConstDataModelTest, AMissingIdReadsAsNothingAfterAnError) {
    const ConstDataModel& constants = ConstDataModel::Instance();
    engine::LogCapture log;
    EXPECT_EQ(constants.GetInt(4242), 0);
    EXPECT_FLOAT_EQ(constants.GetFloat(4242), 0.0f);
    EXPECT_EQ(constants.GetString(4242), "");
    EXPECT_EQ(constants.GetConstDataById(4242), nullptr);
    // Four lookups miss but only three errors are expected: the typed getters report a missing id,
    // while GetConstDataById() just returns null.
    EXPECT_EQ(log.Count("ConstData id 4242 is missing"), 3u);
}
