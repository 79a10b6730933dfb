// The game's own packed data, as the build ships it: every table opens with
// the build's key and reads as its record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/CoreTestSupport.h"
#include "core/tables/FileUtility.h"
#include "core/tables/rows/Ads.h"
#include "core/tables/rows/Channel.h"
#include "core/tables/rows/ChannelRegistLimit.h"
#include "core/tables/rows/CharAnimate.h"
#include "core/tables/rows/ConstData.h"
#include "core/tables/rows/Doc.h"
#include "core/tables/rows/Env.h"
#include "core/tables/rows/EnvRes.h"
#include "core/tables/rows/EventCutScene.h"
#include "core/tables/rows/GoodsItem.h"
#include "core/tables/rows/IAP.h"
#include "core/tables/rows/Item.h"
#include "core/tables/rows/Level.h"
#include "core/tables/rows/Season.h"
#include "core/tables/rows/Staff.h"
#include "core/tables/rows/Story.h"
#include "core/tables/rows/StoryMail.h"
#include "core/tables/rows/TexIcon.h"
#include "core/tables/rows/Tutorial.h"
#include "core/tables/rows/VendorLevel.h"
#include "core/tables/rows/VendorTalk.h"
#include "core/tables/rows/Voiceover.h"
#include "core/tables/rows/WoodCarving.h"
#include "core/tables/rows/WoodReward.h"
#include "engine/base/LogSink.h"

namespace fs = std::filesystem;

namespace {

// Pairs a table's name with a function that loads it as its own type and tells whether that
// worked. Hiding the type behind a plain function lets tables of different types share one map.
template <class Table>
std::pair<std::string, std::function<bool()>> Loader() {
    return {Table::Name, [] { return FileUtility::LoadJson<Table>(std::string("Data/Table/") + Table::Name).has_value(); }};
}

class ShippedDataTest : public CoreTest {
protected:
    void SetUp() override {
        // The base SetUp points the data root at the fixture tables, so the packed root has to be
        // set after it.
        CoreTest::SetUp();
        engine::Paths::SetDataRoot(WOODCARVER_PACKED_DATA_ROOT);
        if (!fs::is_directory(fs::path(WOODCARVER_PACKED_DATA_ROOT) / "Data")) {
            // Skipping in SetUp keeps the test body from running, so a build without packed data
            // reports a skip and not a failure.
            GTEST_SKIP() << "no packed game data yet";
        }
    }
};

}  // namespace

TEST_F(ShippedDataTest, EveryPackedTableReadsAsItsRecord) {
    // The key is the table's Name, which must equal the file name without its extension. A new
    // table needs an entry here.
    const std::map<std::string, std::function<bool()>> loaders = {
        Loader<AdsTable>(),           Loader<ChannelTable>(),     Loader<ChannelRegistLimitTable>(),
        Loader<CharAnimateTable>(),   Loader<ConstDataTable>(),   Loader<DocTable>(),
        Loader<EnvTable>(),           Loader<EnvResTable>(),      Loader<EventCutSceneTable>(),
        Loader<GoodsItemTable>(),     Loader<IAPTable>(),         Loader<ItemTable>(),
        Loader<LevelTable>(),         Loader<SeasonTable>(),      Loader<StaffTable>(),
        Loader<StoryTable>(),         Loader<StoryMailTable>(),   Loader<TexIconTable>(),
        Loader<TutorialTable>(),      Loader<VendorLevelTable>(), Loader<VendorTalkTable>(),
        Loader<VoiceoverTable>(),     Loader<WoodCarvingTable>(), Loader<WoodRewardTable>(),
    };
    const fs::path tables = fs::path(WOODCARVER_PACKED_DATA_ROOT) / "Data" / "Table";
    int checked = 0;
    // The loop goes by the files on disk, so a packed table that the map does not know is reported
    // by name.
    for (const auto& entry : fs::directory_iterator(tables)) {
        const std::string name = entry.path().stem().string();
        const auto loader = loaders.find(name);
        if (loader == loaders.end()) {
            // This failure does not end the test, so the remaining tables are still checked in the
            // same run.
            ADD_FAILURE() << "packed table " << name << " has no record in the game";
            continue;
        }
        // A new capture for each table keeps the lines printed on failure to those of that table.
        engine::LogCapture log;
        EXPECT_TRUE(loader->second()) << name << ": " << ::testing::PrintToString(log.Texts());
        ++checked;
    }
    // An empty folder would pass the loop without checking anything.
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedDataTest, EveryPackedDialogueFileOpens) {
    const fs::path data = fs::path(WOODCARVER_PACKED_DATA_ROOT) / "Data";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        // Folders are passed over, and so are the files directly in Table, which the test above
        // reads as their records.
        if (!entry.is_regular_file() || entry.path().parent_path().filename() == "Table") continue;
        fs::path resource = fs::relative(entry.path(), WOODCARVER_PACKED_DATA_ROOT);
        resource.replace_extension();
        engine::LogCapture log;
        // Reading into a plain JSON value asks that the file decrypts and parses, not that it has
        // certain fields.
        EXPECT_TRUE(FileUtility::LoadJson<engine::json::JsonValue>(resource.generic_string()))
            << resource << ": " << ::testing::PrintToString(log.Texts());
    }
}
