/*
 * Runs the data checks on the shipped tables as GoogleTest cases. Checks that need nothing but the
 * data share one parameterised test, so each passes or fails under its own name, while those that
 * also read asset folders have separate tests.
 */
#include "assets/DataSetFixture.h"

namespace assets_check {
namespace {

using Check = Problems (*)(const DataSet&);

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct CheckCase {
    const char* name;
    Check check;
};

class ShippedDataTest : public ::testing::TestWithParam<CheckCase> {};

TEST(ShippedDataLoad, EveryTableAndDialogueFileIsValidJson) {
    const auto& data = ShippedData();
    EXPECT_TRUE(data.loadProblems.empty()) << Join(data.loadProblems);
    // The count is fixed, so adding or losing a table fails here until the number is changed with
    // it.
    EXPECT_EQ(data.tables.size(), 24u);
}

TEST_P(ShippedDataTest, HasNoProblems) {
    const auto problems = GetParam().check(ShippedData());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << Join(problems);
}

// A check with this signature runs only when it is listed here.
INSTANTIATE_TEST_SUITE_P(Checks, ShippedDataTest,
                         ::testing::Values(CheckCase{"Format", CheckFormat}, CheckCase{"References", CheckReferences},
                                           CheckCase{"FixedIds", CheckFixedIds}, CheckCase{"Calendar", CheckCalendar},
                                           CheckCase{"Progress", CheckProgress}, CheckCase{"StoryPicks", CheckStoryPicks},
                                           CheckCase{"Dialogues", CheckDialogues},
                                           CheckCase{"Lines", CheckLines}, CheckCase{"Texts", CheckTexts}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ShippedDataResources, NamesExistOnceTheirAssetFoldersExist) {
    const auto problems = CheckResourceNames(ShippedData(), AssetsRoot(), GeneratedScenes());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << Join(problems);
}

TEST(ShippedDataResources, PlacesControllersAndCutScenesHoldWhatTheGameLooksFor) {
    // ASSERT ends the test at once, so a missing build step shows as one clear message and not as
    // a list of missing scenes.
    ASSERT_TRUE(std::filesystem::is_directory(GeneratedScenes())) << "the build generates the place scenes";
    const auto problems = CheckPlaces(ShippedData(), AssetsRoot(), GeneratedScenes());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << Join(problems);
}

}  // namespace
}  // namespace assets_check
