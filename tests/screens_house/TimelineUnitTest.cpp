// The timeline utility: cut-scene objects from their templates, and a
// timeline file on a player with its tracks and clips by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "screens/house/TimelineHelper.h"

namespace {

// Stage holds two clips of the same name, starting at 0 and at 1, so that a lookup by name has a
// duplicate to settle.
constexpr const char* kTimeline = R"({"name": "Walk", "duration": 4, "tracks": [
    {"name": "Stage", "type": "activation", "clips": [{"name": "shown", "start": 0, "duration": 4},
                                                        {"name": "shown", "start": 1, "duration": 1}]},
    {"name": "Actor", "type": "animation", "clips": [{"name": "walk", "start": 0, "duration": 2, "state": "Walk"}]}]})";

// Gives each test an application whose resource root is a temporary folder holding just one
// timeline file, Walk.
class TimelineUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("timeline-unit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Timeline");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the application starts.
        std::ofstream(folder_ / "Timeline" / "Walk.json") << kTimeline;
        engine::ApplicationSettings settings;
        settings.resourceRoot = folder_;
        app_ = std::make_unique<engine::Application>(std::move(settings));
    }
    void TearDown() override {
        // The application goes first, so that nothing is using the folder when it is deleted.
        app_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<engine::Application> app_;
    engine::LogCapture log_;
};

TEST_F(TimelineUnitTest, ATimelineFileGoesOnThePlayerWithItsTracksAndClipsByName) {
    engine::GameObject* target = engine::GameObject::Create("Director");
    std::optional<TimelineUnit> unit = TimelineHelper::AddTimeline(target, "Walk");
    ASSERT_TRUE(unit);
    ASSERT_TRUE(target->GetComponent<engine::TimelinePlayer>());
    EXPECT_EQ(unit->asset, target->GetComponent<engine::TimelinePlayer>()->asset());
    // One binding for each of the two tracks, present before any object is bound.
    EXPECT_EQ(2u, unit->bindings.size());
    ASSERT_TRUE(unit->GetClip("Stage", "shown"));
    EXPECT_EQ(0.0, unit->GetClip("Stage", "shown")->start) << "the first clip of a name is kept";
    EXPECT_EQ("Walk", unit->GetClip("Actor", "walk")->state);

    engine::GameObject* actor = engine::GameObject::Create("Actor");
    unit->SetBinding("Actor", actor);
    // Binding to a track the file lacks adds nothing: the lookup below still gives null.
    unit->SetBinding("Nowhere", actor);
    EXPECT_EQ(actor, unit->GetTrack<engine::GameObject>("Actor"));
    EXPECT_EQ(nullptr, unit->GetTrack<engine::GameObject>("Nowhere"));
    unit->Play();
    EXPECT_TRUE(unit->director->isPlaying());
}

// Covers a missing clip, a missing track, a missing file and a null target; each gives an empty
// result instead of stopping the test.
TEST_F(TimelineUnitTest, MissingPartsGiveNothingAndSaySo) {
    std::optional<TimelineUnit> unit = TimelineHelper::AddTimeline(engine::GameObject::Create("Director"), "Walk");
    ASSERT_TRUE(unit);
    EXPECT_EQ(nullptr, unit->GetClip("Stage", "hidden"));
    EXPECT_EQ(nullptr, unit->GetClip("Nowhere", "shown"));
    EXPECT_TRUE(log_.Contains("GetClip Error, Track does not contain clip, trackName: Stage, clipName: hidden"));
    // Only Walk.json was written, so Run has no timeline to load.
    EXPECT_FALSE(TimelineHelper::AddTimeline(engine::GameObject::Create("Director"), "Run"));
    EXPECT_FALSE(TimelineHelper::AddTimeline(nullptr, "Walk"));
    EXPECT_EQ(nullptr, TimelineHelper::AddTimeline("Run"));
}

TEST_F(TimelineUnitTest, TheBindingsListNamesEveryTrack) {
    engine::GameObject* director = engine::GameObject::Create("Director");
    std::optional<TimelineUnit> unit = TimelineHelper::AddTimeline(director, "Walk");
    ASSERT_TRUE(unit);
    engine::GameObject* actor = engine::GameObject::Create("Actor");
    unit->SetBinding("Actor", actor);
    auto* help = director->AddComponent<TimelineBindingsHelp>();
    help->playableDirector = unit->director;
    // An entry for no real track, put in to show that AutoSet rebuilds the list: were it kept, the
    // size would be 3, not 2.
    help->list.push_back({"stale", nullptr});
    help->AutoSet();
    ASSERT_EQ(2u, help->list.size());
    // The entries follow the order of the tracks in the file, and the object bound to Actor is
    // carried over.
    EXPECT_EQ("Stage", help->list[0].trackName);
    EXPECT_EQ("Actor", help->list[1].trackName);
    EXPECT_EQ(actor, help->list[1].tracker.Get());
}

}  // namespace
