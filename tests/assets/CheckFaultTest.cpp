/*
 * Proves that the asset checks notice damage: a parameterised test applies one change to a copy
 * and looks for an expected piece of text among the problem lines. Table and dialogue faults
 * change a DataSet in memory and go through RunAllChecks, while place faults rewrite one JSON file
 * in a scratch copy on disk and go through CheckPlaces. Two plain tests cover load problems from
 * broken files and resource names against a partly filled scene folder. Scratch folders are
 * cleared before use, so leftovers of an aborted run do not matter.
 */
#include "assets/DataSetFixture.h"

#include <fstream>
#include <functional>

namespace assets_check {
namespace {

// Each case breaks one thing in a copy of the shipped data; the checks must name it.
struct Fault {
    // Becomes part of the test name, so it must be unique in its table and made of letters and
    // digits.
    const char* name;
    std::function<void(DataSet&)> breakIt;
    const char* expected;  // a piece of the problem line
};

// Returns a reference into the data, so assigning to a column changes the copy under test. An
// unknown id or table throws, which fails the case at once instead of letting it run on unchanged
// data.
nlohmann::json& Row(DataSet& data, const std::string& table, int id) {
    for (auto& row : data.tables.at(table)) {
        if (IntOf(row, "id") == id) {
            return row;
        }
    }
    throw std::runtime_error("no row " + std::to_string(id) + " in " + table);
}

// Removes the first row with this id and stops, because erasing invalidates the iterator. An id
// that is not there is passed over silently.
void Erase(DataSet& data, const std::string& table, int id) {
    auto& rows = data.tables.at(table);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (IntOf(*it, "id") == id) {
            rows.erase(it);
            return;
        }
    }
}

// Taken from the data, so the cases keep working when story ids change. An empty table makes at(0)
// throw.
int FirstStoryId(const DataSet& data) { return IntOf(data.Rows("StoryTable").at(0), "id"); }

// The id of a season's last level row.
int TopLevelId(const DataSet& data, int season) {
    // Later matches overwrite earlier ones, so the result follows the row order of the table, not
    // the largest id. A season without rows leaves -1, for which Row then throws.
    int id = -1;
    for (const auto& row : data.Rows("LevelTable")) {
        id = IntOf(row, "season") == season ? IntOf(row, "id") : id;
    }
    return id;
}

class CheckFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(CheckFaultTest, IsReported) {
    // The changes of one case must not reach the next, hence a copy by value.
    DataSet data = ShippedData();
    GetParam().breakIt(data);
    const auto problems = RunAllChecks(data);
    // One matching line is enough. A single change may well trip several checks, so further
    // problems are allowed and are printed when the expected one is absent.
    const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& line) {
        return line.find(GetParam().expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << "expected a problem containing \"" << GetParam().expected << "\", got:" << Join(problems);
}

// References are broken from both ends: DanglingLetter points a story at the absent letter 999999,
// while EndingWithoutLetter keeps the story and erases the letter it names. Expected texts carry
// the value that was set or the count that results where possible, so that another fault cannot
// match by chance. For example, a top level lowered to 18 must bring the line that demands all 19
// visitors.
const Fault kFaults[] = {
    {"MissingNamedText", [](DataSet& d) { Erase(d, "DocTable", 351); }, "DocTable.json: row 351 missing"},
    {"MissingStoryText",
     [](DataSet& d) { Erase(d, "DocTable", IntOf(d.Rows("StoryTable").at(0), "name")); },
     "column 'name': DocTable has no row"},
    {"MissingConstant", [](DataSet& d) { Erase(d, "ConstDataTable", 1049); }, "ConstDataTable.json: row 1049 missing"},
    {"DuplicateId",
     [](DataSet& d) { d.tables.at("StoryTable").push_back(d.Rows("StoryTable").at(0)); },
     "duplicate id"},
    {"MisspeltColumn",
     [](DataSet& d) {
         auto& row = Row(d, "StoryTable", FirstStoryId(d));
         // The value moves to the misspelt key unchanged, so the name of the column is the sole
         // thing wrong with it.
         row["guestname"] = row["guestName"];
         row.erase("guestName");
     },
     "column 'guestname': not a column of StoryTable"},
    {"WrongColumnType", [](DataSet& d) { Row(d, "ItemTable", 40001)["isUseful"] = 1; }, "column 'isUseful': must be true or false"},
    {"DanglingLetter", [](DataSet& d) { Row(d, "StoryTable", FirstStoryId(d))["ending2"] = 999999; },
     "StoryMailTable has no row 999999"},
    {"DanglingIcon", [](DataSet& d) { Erase(d, "TexIconTable", IntOf(Row(d, "ItemTable", 30001), "icon")); },
     "column 'icon': TexIconTable has no row"},
    {"ShortCalendar", [](DataSet& d) { Row(d, "EnvTable", IntOf(d.Rows("EnvTable").back(), "id"))["duration"] = 0; },
     "of the 672-hour year has no slot"},
    {"MissingStartRow", [](DataSet& d) { Row(d, "ConstDataTable", 1013)["valueInt"] = 424242; },
     "no row 424242, which constant 1013 names"},
    {"MissingPlaceRow", [](DataSet& d) { Erase(d, "EnvResTable", 40305); }, "EnvResTable.json: row 40305 missing"},
    {"LevelWithoutMainStory",
     [](DataSet& d) {
         // There is no early exit: every main story of season 2 level 2 loses its flag, which is
         // what makes the count in the expected text 0.
         for (auto& story : d.tables.at("StoryTable")) {
             if (BoolOf(story, "isMain") && IntOf(story, "seasonType") == 2 && IntOf(story, "level") == 2) {
                 story["isMain"] = false;
             }
         }
     },
     "season 2 level 2 needs exactly one main story, found 0"},
    {"UnreachableMainStory", [](DataSet& d) { Row(d, "LevelTable", IntOf(d.Rows("LevelTable").at(0), "id"))["mainCondition"] = 50; },
     "so it never comes"},
    {"TopLevelLetsAVisitorStayMissing",
     [](DataSet& d) { Row(d, "LevelTable", TopLevelId(d, 1))["mainCondition"] = 18; },
     "the top level must wait for all 19 visitors"},
    {"TopLevelLosesStoriesInSimulatedGames",
     [](DataSet& d) { Row(d, "LevelTable", TopLevelId(d, 2))["mainCondition"] = 10; },
     "simulated games (season 2 level 3), the level and story picks no longer bring it"},
    {"MissingDialogueFile",
     [](DataSet& d) { d.dialogues.at("SPDialog_HK").erase(FirstStoryId(d)); },
     "SPDialog_HK/"},
    {"LinkToMissingNode",
     [](DataSet& d) {
         auto& dialog = d.dialogues.at("SPDialog_EN").at(FirstStoryId(d));
         // 77 must stay an id that no node of this dialogue uses, or the link would be valid and
         // the case would fail.
         dialog["BlockNodes"][0]["linkPort"][0]["outBlock"] = 77;
     },
     "link to missing node 77"},
    {"DialogueWithoutChoice",
     [](DataSet& d) {
         for (auto& node : d.dialogues.at("SPDialog").at(FirstStoryId(d))["BlockNodes"]) {
             auto& links = node["linkPort"];
             // Links are dropped from the end until at most one is left. A node with three links
             // keeps its first, and nodes with one or none stay as they are, so no node offers a
             // choice any more.
             while (links.size() > 1) {
                 links.erase(links.size() - 1);
             }
         }
     },
     "needs exactly one choice node, found 0"},
    {"EndingWithoutLetter",
     [](DataSet& d) { Erase(d, "StoryMailTable", IntOf(Row(d, "StoryTable", FirstStoryId(d)), "ending1")); },
     "column 'ending1': StoryMailTable has no row"},
    {"MissingPortrait",
     [](DataSet& d) { d.dialogues.at("SPDialog").at(FirstStoryId(d))["BlockNodes"][1]["HeadImg"] = "31337"; },
     "portrait icon 31337 missing"},
    {"UntranslatedText", [](DataSet& d) { Row(d, "DocTable", 611)["content_hk"] = ""; },
     "DocTable.json row id 611 column 'content_hk': text empty"},
    {"PlaceholderLost", [](DataSet& d) { Row(d, "DocTable", 923)["content_chs"] = "获得木头"; },
     "DocTable.json row id 923: the three languages must use the same placeholders"},
    {"NoMerchantComplaint",
     [](DataSet& d) {
         auto& rows = d.tables.at("VendorTalkTable");
         // Every line of type 3 has to go, since a single one left would still satisfy the check.
         // The remove_if moves the kept rows forward and erase cuts off the rest.
         rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return IntOf(r, "type") == 3; }),
                    rows.end());
     },
     "no line of type 3"},
    {"FirstCarvingTooDear", [](DataSet& d) { Row(d, "ConstDataTable", 1019)["valueInt"] = 1; },
     "more than a new player's 1 (constant 1019)"},
    {"TimeSkipNotUsable", [](DataSet& d) { Row(d, "ItemTable", 40001)["isUseful"] = false; },
     "column 'isUseful': must be true"},
};

// The generator puts the case name into the test name, as in
// Faults/CheckFaultTest.IsReported/DuplicateId, so that one case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, CheckFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CheckFaultLoad, InvalidJsonAndMissingTablesAreReported) {
    const auto root = std::filesystem::path(WOODCARVER_BINARY_DIR) / "assets_check_broken" / "Data";
    // Copying without an overwrite option fails on files that already exist, so the folder of an
    // earlier run has to go first.
    std::filesystem::remove_all(root.parent_path());
    std::filesystem::create_directories(root / "Table");
    std::filesystem::copy(AssetsRoot() / "Data", root, std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it. The doubled comma makes the JSON invalid.
    std::ofstream(root / "Table" / "DocTable.json") << "{\"TableData\": [ {\"id\": 1,, } ]";
    // This one parses, but its root is an array, so it reaches the shape test behind the parser.
    std::ofstream(root / "Table" / "SeasonTable.json") << "[]";
    std::filesystem::remove(root / "Table" / "AdsTable.json");
    std::ofstream(root / "SPDialog_EN" / "notes.json") << "{}";

    const auto data = DataSet::Load(root);
    const auto text = Join(data.loadProblems);
    EXPECT_NE(text.find("DocTable.json: invalid JSON"), std::string::npos) << text;
    EXPECT_NE(text.find("SeasonTable.json: root must be"), std::string::npos) << text;
    EXPECT_NE(text.find("AdsTable.json: file missing"), std::string::npos) << text;
    EXPECT_NE(text.find("notes.json: a dialogue file is named"), std::string::npos) << text;
    // The rest of the checks still run on what could be read, without failing on the gaps.
    EXPECT_FALSE(RunAllChecks(data).empty());
}

TEST(CheckFaultResources, NamesAreCheckedOnceTheFolderExists) {
    const auto root = std::filesystem::path(WOODCARVER_BINARY_DIR) / "assets_check_scenes";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scenes");
    const auto& data = ShippedData();
    // Front and house scenes get a file and backyard scenes do not, so backyard names are the ones
    // left to complain about. No other asset folder is created, which keeps the remaining name
    // checks out of the result.
    for (const auto& row : data.Rows("EnvResTable")) {
        for (const char* column : {"front", "house"}) {
            std::ofstream(root / "Scenes" / (TextOf(row, column) + ".json")) << "{}";
        }
    }
    const auto problems = CheckResourceNames(data, root);
    // Without this an empty result would pass, as the loop below would have nothing to test.
    ASSERT_FALSE(problems.empty());
    for (const auto& line : problems) {
        EXPECT_NE(line.find("column 'backyard': scene 'Backyard_"), std::string::npos) << line;
    }
}

// Each case breaks one thing in a copy of the generated scenes, controllers
// and cut-scenes; the place check must name it.
struct PlaceFault {
    const char* name;
    const char* file;  // under the copy's root
    std::function<void(nlohmann::json&)> breakIt;
    const char* expected;
};

// Searches depth first, a node before its children, and returns the first match, or null if there
// is none. The cases dereference the result directly, so the names they pass must exist in the
// scene. The pointer leads into the tree, so changes through it alter the scene itself.
nlohmann::json* Find(nlohmann::json& nodes, const std::string& name) {
    for (auto& node : nodes) {
        if (TextOf(node, "name") == name) return &node;
        if (node.contains("children")) {
            if (auto* found = Find(node["children"], name)) return found;
        }
    }
    return nullptr;
}

// Takes away the first component of the type and keeps the object itself, so the check meets an
// object that is present but incomplete.
void DropComponent(nlohmann::json& node, const std::string& type) {
    auto& components = node["components"];
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (TextOf(*it, "type") == type) {
            components.erase(it);
            return;
        }
    }
}

class PlaceFaultTest : public ::testing::TestWithParam<PlaceFault> {};

TEST_P(PlaceFaultTest, IsReported) {
    // A folder per case keeps cases from touching each other's files, even when they run at the
    // same time.
    const auto root = std::filesystem::path(WOODCARVER_BINARY_DIR) / ("assets_check_places_" + std::string(GetParam().name));
    std::filesystem::remove_all(root);
    // Also creates root itself, which the copies below need because copying a folder does not
    // create missing parents.
    std::filesystem::create_directories(root / "assets");
    std::filesystem::copy(GeneratedScenes(), root / "Scenes", std::filesystem::copy_options::recursive);
    for (const char* folder : {"Animators", "Timeline"}) {
        std::filesystem::copy(AssetsRoot() / folder, root / "assets" / folder, std::filesystem::copy_options::recursive);
    }
    // The untouched copy must give no problems; otherwise a match further down might not come from
    // the change made by this case.
    ASSERT_TRUE(CheckPlaces(ShippedData(), root / "assets", root / "Scenes").empty()) << "the copy starts sound";

    const auto file = root / GetParam().file;
    nlohmann::json value;
    {
        // The inner block closes the reader before the same file is opened again for writing.
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        value = nlohmann::json::parse(in);
    }
    GetParam().breakIt(value);
    std::ofstream(file, std::ios::trunc) << value.dump(2);
    const auto problems = CheckPlaces(ShippedData(), root / "assets", root / "Scenes");
    const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& line) {
        return line.find(GetParam().expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << "expected a problem containing \"" << GetParam().expected << "\", got:" << Join(problems);
    // A failed EXPECT above does not leave the test, so the copy is removed then too. A failed
    // ASSERT does leave it, and the copy stays until the next run clears it.
    std::filesystem::remove_all(root);
}

// Paths starting with Scenes/ reach the generated scenes and those with assets/ the copied
// controllers and cut-scenes. NoMerchantBubble empties the children of Pop, so the path
// Event/Merchant/Pop/popbg breaks at its last step.
const PlaceFault kPlaceFaults[] = {
    {"SecondCamera", "Scenes/FrontYard_Spring_Day_Clear.json",
     [](nlohmann::json& scene) { scene["objects"].push_back({{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}); },
     "2 objects named 'Camera'"},
    {"NoMerchantBubble", "Scenes/Backyard_Autumn_Night_Fog.json",
     [](nlohmann::json& scene) { (*Find(scene["objects"], "Pop"))["children"] = nlohmann::json::array(); },
     "no object 'Event/Merchant/Pop/popbg'"},
    {"NoMailbox", "Scenes/House_Winter_Day.json",
     [](nlohmann::json& scene) { DropComponent(*Find(scene["objects"], "MailBox"), "CanClickItem"); },
     "nothing tappable as MailSystem"},
    {"TapWithoutCollider", "Scenes/Backyard_Spring_Day_Clear.json",
     [](nlohmann::json& scene) { DropComponent(*Find(scene["objects"], "AdWood"), "BoxCollider"); },
     "tappable 'Event/AdWood' has no BoxCollider"},
    {"NoArrivalTimeline", "Scenes/FrontYard_Summer_Dusk_Rain.json",
     [](nlohmann::json& scene) { DropComponent(*Find(scene["objects"], "KR"), "TimelinePlayer"); },
     "no arrival timeline"},
    {"EarlyExit", "assets/Animators/Door.json",
     [](nlohmann::json& controller) {
         // Picks the first transition of the second state by position; 0.9 lies just under the
         // limit of 0.95.
         controller["layers"][0]["stateMachine"]["states"][1]["transitions"][0]["exitTime"] = 0.9;
     },
     "below 0.95"},
    {"MissingTrigger", "assets/Animators/OldMan.json",
     [](nlohmann::json& controller) {
         auto& parameters = controller["parameters"];
         // The loop must stop after the erase, since the iterator is no longer valid.
         for (auto it = parameters.begin(); it != parameters.end(); ++it) {
             if (TextOf(*it, "name") == "OM_Doze") {
                 parameters.erase(it);
                 break;
             }
         }
     },
     "no transition on the trigger 'OM_Doze'"},
    {"CutSceneWithoutPlayer", "assets/Timeline/cutscene_leaves_01.json",
     [](nlohmann::json& cutScene) { DropComponent(cutScene["children"][0], "TimelinePlayer"); },
     "no timeline player one level below the root"},
};

INSTANTIATE_TEST_SUITE_P(Places, PlaceFaultTest, ::testing::ValuesIn(kPlaceFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace assets_check
