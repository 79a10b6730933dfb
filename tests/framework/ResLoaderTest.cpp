/*
 * Loads assets through ResLoader and checks what ResMgr keeps for them: one record per path, with
 * a reference count, a state and the asset. Loaders raise a record's count on loading and lower it
 * on recycling, and a record nobody holds leaves the manager during a later Step(). The tests look
 * at the manager's own records and totals, so they depend on it holding nothing when they begin.
 * Failing paths are checked through the null result, the log lines and the number of records the
 * loader still holds.
 */
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/base/LogSink.h"
#include "framework/panel/DefaultUIPanelLoader.h"
#include "framework/res/ResLoader.h"
#include "framework/res/ResMgr.h"

namespace {

class ResLoaderTest : public frameworktest::FrameworkTest {
protected:
    static constexpr const char* kPlain = "Resources/Res/Plain";

    // Passing false looks a record up without creating one, so checking does not change
    // ResCount(). The tests use the result straight away, so the path must already have a record.
    std::shared_ptr<IRes> Record(const char* path) { return ResMgr::Instance()->GetRes(path, false); }
};

TEST_F(ResLoaderTest, OneLoaderHoldsAPathOnce) {
    auto loader = ResLoader::Allocate();
    auto* first = loader->LoadSync<engine::GameObject>(kPlain);
    auto* second = loader->LoadSync<engine::GameObject>(kPlain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->IsTemplate());
    EXPECT_EQ(first->name(), "Plain");
    EXPECT_EQ(loader->HeldCount(), 1u);
    // The count goes up per loader and not per call: two loads through one loader leave it at 1.
    EXPECT_EQ(Record(kPlain)->RefCount(), 1);
    EXPECT_EQ(Record(kPlain)->State(), ResState::Ready);
}

TEST_F(ResLoaderTest, TwoLoadersShareOneRecordUntilBothAreRecycled) {
    auto a = ResLoader::Allocate();
    auto b = ResLoader::Allocate();
    engine::Object* asset = a->LoadSync(kPlain);
    EXPECT_EQ(b->LoadSync(kPlain), asset);
    // Holding the record here lets the test query it after the manager has dropped it; the last
    // check reads its cleared asset.
    std::shared_ptr<IRes> record = Record(kPlain);
    EXPECT_EQ(record->RefCount(), 2);
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 1u);

    ResLoader::Recycle2Cache(a);
    EXPECT_EQ(a, nullptr);
    Step();
    EXPECT_EQ(record->RefCount(), 1);
    EXPECT_EQ(record->Asset(), asset);
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 1u);

    ResLoader::Recycle2Cache(b);
    // Dropped in the next frame, not at once.
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 1u);
    Step();
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 0u);
    EXPECT_EQ(record->Asset(), nullptr);
}

TEST_F(ResLoaderTest, ARecordTakenAgainBeforeTheSweepStaysLoaded) {
    auto a = ResLoader::Allocate();
    engine::Object* asset = a->LoadSync(kPlain);
    ResLoader::Recycle2Cache(a);
    // The second loader takes the path between recycling and the sweep, so the count goes 1, 0, 1
    // and Step() finds the record in use.
    auto b = ResLoader::Allocate();
    EXPECT_EQ(b->LoadSync(kPlain), asset);
    Step();
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 1u);
    EXPECT_EQ(Record(kPlain)->RefCount(), 1);
}

struct FailureCase {
    const char* path;
    std::vector<std::string> lines;
};

class ResLoaderFailure : public ResLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ResLoaderFailure, LogsAndGivesNull) {
    // Makes the manager before capture begins, so whatever its creation logs stays out of the
    // captured lines.
    ResMgr::Instance();
    auto loader = ResLoader::Allocate();
    engine::LogCapture log;
    EXPECT_EQ(loader->LoadSync(GetParam().path), nullptr);
    for (const std::string& line : GetParam().lines) EXPECT_TRUE(log.Contains(line)) << line;
    // A path under "Resources/" gets a record even if its asset is missing, so the loader holds 1.
    // "Res/Plain" and the empty path fail before there is a record to hold, which leaves 0.
    EXPECT_EQ(loader->HeldCount(), std::string(GetParam().path).starts_with("Resources/") ? 1u : 0u);
}

std::string FailureCaseName(const ::testing::TestParamInfo<FailureCase>& test) {
    static const char* const kNames[] = {"NotUnderResources", "MissingUnderResources", "EmptyPath"};
    // A case added without a name here still gets a unique one, such as "Case3" for a fourth
    // entry.
    return test.index < std::size(kNames) ? std::string(kNames[test.index]) : "Case" + std::to_string(test.index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResLoaderFailure,
    ::testing::Values(
        FailureCase{"Res/Plain", {"Failed to Create Res. Not Find AssetData:Res/Plain", "createNew:False",
                                  "Failed to Load Res:Res/Plain"}},
        FailureCase{"Resources/Res/Missing", {"Failed to Load Asset From Resources:Res/Missing",
                                              "Failed to Load Res:Resources/Res/Missing"}},
        FailureCase{"", {"Res Name Is Null.", "Failed to Load Res:"}}),
    FailureCaseName);

TEST_F(ResLoaderTest, AFailedRecordIsTriedAgainOnTheNextLoad) {
    auto loader = ResLoader::Allocate();
    EXPECT_EQ(loader->LoadSync("Resources/Res/Late"), nullptr);
    // The failed record goes back to Waiting and stays held, which lets the next load try again
    // instead of repeating the null result.
    EXPECT_EQ(Record("Resources/Res/Late")->State(), ResState::Waiting);
    app->resources().AddTemplate("Res/Late", R"({"name": "Late"})");
    auto* late = loader->LoadSync<engine::GameObject>("Resources/Res/Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->name(), "Late");
}

TEST_F(ResLoaderTest, PanelLoaderGivesItsRecordBackOnUnload) {
    DefaultUIPanelLoader loader;
    ASSERT_NE(loader.LoadPanelPrefab(kPlain), nullptr);
    EXPECT_EQ(Record(kPlain)->RefCount(), 1);
    // The asset is found by the second argument. This adds a second path to the one already
    // loaded, and the final count of 0 shows that Unload gives both back.
    EXPECT_EQ(loader.LoadPanelPrefab("Bundle", "Resources/Res/Other")->name(), "Other");
    loader.Unload();
    EXPECT_FALSE(loader.IsLoaded());
    // An unloaded panel loader refuses further loads, and a repeated Unload must do no harm.
    EXPECT_EQ(loader.LoadPanelPrefab(kPlain), nullptr);
    loader.Unload();
    Step();
    EXPECT_EQ(ResMgr::Instance()->ResCount(), 0u);
}

TEST_F(ResLoaderTest, TheManagerIsAPersistentSingleInstance) {
    ResMgr* manager = ResMgr::Instance();
    EXPECT_EQ(manager->gameObject()->scene(), &app->sceneManager().persistentScene());
    EXPECT_EQ(ResMgr::Instance(), manager);
}

}  // namespace
