// The game manager's costs: a carving's story pick over a large story table,
// the merchant's goods pick, and an idle frame with the game manager awake
// (its tap handling runs every frame) against an empty frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/rules/StoryRules.h"
#include "core/tables/models/GoodsItemModel.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

// Together these give a table of 10 * 200 = 2,000 stories.
constexpr int kLevels = 10;
constexpr int kStoriesPerLevel = 200;

std::vector<Story> MakeStories() {
    std::vector<Story> stories;
    for (int level = 1; level <= kLevels; ++level) {
        for (int i = 0; i < kStoriesPerLevel; ++i) {
            Story story;
            // Ids stay unique because i is below 1000: level 3 with i = 7 gives 3007.
            story.id = level * 1000 + i;
            story.seasonType = 1;
            story.level = level;
            story.basicWeight = 10 + i % 7;
            story.type = i % 5;
            story.typeWeight = 20;
            story.extra = 20000 + i % 3;
            story.extraWeight = 30;
            // Odd rows get -1, even rows 1 or 3. For example, i = 6 gives season 1 + 6 % 4 = 3,
            // and daynight 1 on the next line because 6 divides by 3.
            story.season = i % 2 ? -1 : 1 + i % 4;
            story.daynight = i % 3 ? -1 : 1 + i % 3;
            story.surroundingWeight = 15;
            story.ending1 = -1;
            story.ending2 = -1;
            // Each level gets exactly one necessary story, its first, and one main story, its
            // second.
            story.isNecessary = i == 0;
            story.isMain = i == 1;
            stories.push_back(story);
        }
    }
    return stories;
}

// The context keeps a pointer to the stories and a lambda holding the levels by reference, so both
// vectors must outlive it and whatever is built from it. The benchmark below declares them before
// its rules for that reason.
StoryRules::Context MakeContext(const std::vector<Story>& stories, const std::vector<Level>& levels) {
    StoryRules::Context context;
    context.stories = &stories;
    // Half of every level collected.
    for (const Story& story : stories) {
        // level * 1000 is even, so the test picks the even values of i: 100 stories of each level.
        if (story.id % 2 == 0) context.collection.push_back(Collect{story.id, 1, false, false});
    }
    context.level = kLevels;
    context.itemType = [](int) -> std::optional<int> { return 1; };
    // A linear search over the level rows, with null when no row matches both level and season.
    context.levelRow = [&levels](int level, int season) -> const Level* {
        for (const Level& row : levels) {
            if (row.level == level && row.season == season) return &row;
        }
        return nullptr;
    };
    // A fixed answer whatever the time passed in, so the picks do not depend on when the benchmark
    // runs.
    context.calendarAt = [](std::int64_t, int& season, int& timeOfDay) {
        season = 2;
        timeOfDay = 3;
    };
    context.constants.firstStoryId = 1000;
    context.constants.forcedChance = 300;
    context.constants.uncollected = 1.0f;
    context.constants.uncollectedItem = 1.5f;
    context.constants.collectedSeason1 = 0.3f;
    context.constants.collectedSeason2 = 0.3f;
    context.constants.collectedBoost = 0.1f;
    context.constants.itemRollChance = 500;
    return context;
}

void BM_StoryPickAtTheTopLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    const std::vector<Story> stories = MakeStories();
    std::vector<Level> levels;
    for (int level = 1; level <= kLevels; ++level) {
        Level row;
        row.id = level;
        row.season = 1;
        row.level = level;
        row.mainCondition = 1'000'000;  // never reached: every pick weighs its candidates
        row.makeTime = 90;
        row.waitTime = 90;
        levels.push_back(row);
    }
    const StoryRules rules(MakeContext(stories, levels));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.GetRandomStoryByLevel(1, levels.back(), 2, 20001));
        // Captured log lines are dropped after each pick. Otherwise they would pile up over the
        // iterations.
        quiet.Clear();
    }
}
BENCHMARK(BM_StoryPickAtTheTopLevel);

void BM_GoodsPick(benchmark::State& state) {
    std::vector<GoodsItem> rows;
    for (int i = 0; i < 200; ++i) {
        GoodsItem row;
        row.id = i + 1;
        row.season = 1;
        row.level = 1 + i % 5;
        // Every tenth row has type 2, 20 of the 200. Since i is then also a multiple of 5, all of
        // those rows have level 1.
        row.type = i % 10 == 0 ? 2 : 1;
        row.weight = 10;
        row.counts = 1;
        rows.push_back(row);
    }
    for (auto _ : state) benchmark::DoNotOptimize(GoodsItemModel::PickGoods(rows, 5, 1, 3));
}
BENCHMARK(BM_GoodsPick);

// Both idle benchmarks run this same body, so the difference between their times is what the game
// manager adds to a frame.
void IdleFrame(benchmark::State& state, bool withGame) {
    engine::LogCapture quiet;
    engine::Application app;
    if (withGame) {
        GameManager* game = engine::GameObject::Create("GameSystem")->AddComponent<GameManager>();
        // Set before the first frame, so that the manager already sees it when the application
        // starts stepping.
        game->GameInitOver = true;
    }
    // A few frames go by before the timing, which keeps the work of the first frames out of the
    // result.
    app.StepFrames(3);
    quiet.Clear();
    for (auto _ : state) app.Step();
}

void BM_IdleFrameEmpty(benchmark::State& state) { IdleFrame(state, false); }
void BM_IdleFrameWithTheGameManager(benchmark::State& state) { IdleFrame(state, true); }
BENCHMARK(BM_IdleFrameEmpty);
BENCHMARK(BM_IdleFrameWithTheGameManager);

}  // namespace

BENCHMARK_MAIN();
