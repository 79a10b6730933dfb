#pragma once
// Every core test runs against the packed fixture tables and a fresh
// persistent data folder of its own, with every hook at its default.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/records/GameSaveUtil.h"
#include "core/records/RecordHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/PlatformHooks.h"
#include "core/tables/FileUtility.h"
#include "core/tables/GameStateHooks.h"
#include "core/tables/RandomDraw.h"
#include "engine/base/LogSink.h"
#include "engine/io/Paths.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("core-tests-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Paths::SetPersistentDataPath(folder_.string());
        engine::Paths::SetDataRoot(WOODCARVER_FIXTURE_DATA_ROOT);
        ResetHooks();
    }

    void TearDown() override {
        ResetHooks();
        engine::Paths::SetPersistentDataPath({});
        engine::Paths::SetDataRoot({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The next draws, in order; further draws give the range's low end.
    void QueueDraws(std::initializer_list<int> draws) {
        draws_.insert(draws_.end(), draws.begin(), draws.end());
        RandomDraw::SetSource([this](int low, int) {
            if (draws_.empty()) return low;
            const int next = draws_.front();
            draws_.pop_front();
            return next;
        });
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    void ResetHooks() {
        RecordHooks::Reset();
        PlatformHooks::Reset();
        GameStateHooks::Reset();
        RandomDraw::SetSource(nullptr);
        FileUtility::SetResourceReader(nullptr);
        GameSaveUtil::AllData = {};
        GameInnerSetting::ResetInstance();
        draws_.clear();
    }

    // Keeps the flows' own log lines out of the test output; a test that
    // checks lines opens a capture of its own inside this one.
    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    std::deque<int> draws_;
};
