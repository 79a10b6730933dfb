// Reading the game's tables and the rules' settings: the shipped sources
// load, and every fault names its file or setting.
#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"
#include "server/core/ServerSettings.h"
#include "server/tables/GameTables.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Both paths start from the source folder that the build defines, so the tests do not depend on
// the directory they are run from.
const fs::path kShipped = fs::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
const fs::path kFixture = fs::path(WOODCARVER_SOURCE_DIR) / "tests/server/fixtures/tables";

TEST(GameTablesTest, TheShippedTablesLoad) {
    std::string error;
    const auto tables = server::GameTables::Load(kShipped, error);
    ASSERT_TRUE(tables) << error;
    EXPECT_EQ(60, tables->Constant(server::kConstStartingWood));
    EXPECT_NE(nullptr, tables->Carving(101));
    EXPECT_NE(nullptr, tables->AdsRow(1001));
    // Row 1000 would hold the total for the day. As the shipped table has none, the total must be
    // the sum of rows 1001 to 1007.
    EXPECT_EQ(nullptr, tables->AdsRow(1000));
    // Without a total row the rewards' limits add up.
    int sum = 0;
    for (int id = 1001; id <= 1007; ++id) sum += tables->AdsRow(id)->chanceLimit;
    EXPECT_EQ(sum, tables->AdTotalLimit());
}

TEST(GameTablesTest, FaultsNameTheirFile) {
    // One fault put into a good set of tables, and the text that the error has to contain.
    struct Case {
        const char* file;
        const char* text;  // nullptr removes the file
        const char* mentions;
    };
    // The first constants case leaves out rows that are needed, and the error names 1056, one of
    // those missing. The second has all four rows, so the negative value of 1019 is the only thing
    // left to complain about.
    const std::vector<Case> cases{
        {"AdsTable.json", nullptr, "AdsTable.json"},
        {"ItemTable.json", "{\"TableData\":[{\"id\":\"x\"}]}", "ItemTable.json"},
        {"GoodsItemTable.json", "not json", "GoodsItemTable.json"},
        {"ConstDataTable.json", "{\"TableData\":[{\"id\":1019,\"valueInt\":5}]}", "1056"},
        {"ConstDataTable.json",
         "{\"TableData\":[{\"id\":1019,\"valueInt\":-5},{\"id\":1056,\"valueInt\":1},{\"id\":1057,\"valueInt\":1},"
         "{\"id\":1060,\"valueInt\":1}]}",
         "1019"},
    };
    for (const Case& c : cases) {
        // A new copy for every case, so that one fault does not hide behind the one before it.
        const fs::path dir = MakeTempDir("game-tables");
        fs::copy(kFixture, dir, fs::copy_options::recursive);
        if (c.text == nullptr) {
            fs::remove(dir / c.file);
        } else {
            // The unnamed stream is closed at the end of the statement, so the text is on disk
            // before the tables are loaded.
            std::ofstream(dir / c.file) << c.text;
        }
        std::string error;
        EXPECT_FALSE(server::GameTables::Load(dir, error)) << c.file;
        EXPECT_NE(std::string::npos, error.find(c.mentions)) << c.file << " -> " << error;
        fs::remove_all(dir);
    }
}

TEST(GameTablesTest, RuleSettingsAreReadAndTheirMistakesNamed) {
    // Unfinished JSON that stops right after the rules key. Each use adds the value of the rules
    // and the brace that closes the whole object.
    const char* base = R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","rules":)";
    const server::SettingsResult good = server::ParseSettings(
        std::string(base) + R"({"tablesFolder":"data/tables","chopsPerRefill":4,"monthlyCardDays":31}})", "/srv");
    ASSERT_TRUE(good.settings) << good.error;
    // A relative folder is joined to the base folder given as the second argument, here /srv.
    EXPECT_EQ(fs::path("/srv/data/tables"), good.settings->rules.tablesFolder);
    EXPECT_EQ(4, good.settings->rules.chopsPerRefill);
    EXPECT_EQ(31, good.settings->rules.monthlyCardDays);
    // Not in the text above, so this is the default that stays when other rules are set.
    EXPECT_EQ(1800, good.settings->rules.chopRefillSeconds);

    // Among these are a zero where a positive number is needed, a number written as text and a
    // misspelt name, which is refused rather than ignored.
    for (const char* rules : {R"({"chopsPerRefill":0})", R"({"woodInBand":"10"})", R"({"tablesFolder":""})",
                              R"({"chopsPerRefil":3})", R"({"mateWoodEverySeconds":0})"}) {
        const server::SettingsResult bad = server::ParseSettings(std::string(base) + rules + "}", "/");
        EXPECT_FALSE(bad.settings) << rules;
        EXPECT_NE(std::string::npos, bad.error.find("rules.")) << rules << " -> " << bad.error;
    }
    // The rules have to be an object; an array is refused even when it is empty.
    EXPECT_FALSE(server::ParseSettings(std::string(base) + "[]}", "/").settings);
    EXPECT_FALSE(server::ParseSettings(
                     R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","startingWood":5})",
                     "/")
                     .settings)
        << "the new player's wood is the tables' now";
}

}  // namespace
}  // namespace servertest
