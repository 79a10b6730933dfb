// Every story of the shipped data set, in every language, played live to
// both endings with the mouse and with the keys: no node is left unheard, no
// play gets stuck, the completion is reported once and the letter of the
// ending reached is the one rolled for.
#include <set>

#include "FixtureStories.h"
#include "StoryTest.h"
#include "core/tables/RandomDraw.h"
#include "core/tables/models/StoryModel.h"
#include "screens/story/DialogueFile.h"

namespace storytest {
namespace {

struct LanguageCase {
    int language;
    const char* name;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class ShippedStories : public StoryTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ShippedStories, EveryStoryPlaysToBothEndingsHearingEveryNode) {
    SetLanguage(GetParam().language);
    // Every letter roll is won, so the letter names the ending reached.
    RandomDraw::SetSource([](int low, int) { return low; });
    int played = 0;
    for (const Story& story : StoryModel::Instance().GetAllStory()) {
        if (story.id >= kFixtureIdBase) continue;
        SCOPED_TRACE("story " + std::to_string(story.id));
        const auto dialog = DialogueFile::Load(story.dialogueId, GetParam().language);
        ASSERT_TRUE(dialog) << DialogueFile::PathFor(story.dialogueId, GetParam().language);
        std::set<int> heard;
        for (const int answer : {0, 1}) {
            completions.clear();
            letters.clear();
            heardNodes.clear();
            // The first ending as a first hearing with the mouse; the second as
            // a story heard before, skipped through with the keys.
            if (answer == 1) collected.insert(story.id);
            ASSERT_TRUE(Open(story.id, StoryPlayMode::Live));
            ASSERT_TRUE(PlayThrough(answer, answer == 1)) << "stuck at node " << (Panel() ? Player().CurNode.ID : -1);
            Step();
            EXPECT_FALSE(PanelOpen());
            ASSERT_EQ(completions.size(), 1u);
            EXPECT_EQ(completions[0].storyId, story.id);
            EXPECT_EQ(completions[0].collectedBefore, answer == 1);
            EXPECT_EQ(letters, std::vector<int>{answer == 0 ? story.ending1 : story.ending2});
            heard.insert(heardNodes.begin(), heardNodes.end());
        }
        collected.erase(story.id);
        std::set<int> all;
        for (const BlockNode& node : dialog->BlockNodes) all.insert(node.ID);
        EXPECT_EQ(heard, all) << "nodes never reached";
        ++played;
    }
    EXPECT_EQ(played, 32);
    EXPECT_EQ(dlgOverRuns, 64);
    EXPECT_EQ(confirms, 64) << "every live play confirms its visitor in advance once";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedStories,
                         ::testing::Values(LanguageCase{0, "English"}, LanguageCase{1, "SimplifiedChinese"},
                                           LanguageCase{2, "TraditionalChinese"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace storytest
