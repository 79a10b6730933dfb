/*
 * Builds synthetic story rows and dialogues in memory and hands them to the game's loader in the
 * same packed form as the data on disk. One list of rows feeds the story table, while a dialogue
 * id picks the JSON of its nodes. The installed reader joins the two by path: the table request
 * gets the extended copy, a dialogue path with a high enough id gets its script, and the rest is
 * read from disk. Generated text is run through FileUtility::Encryption first, because bytes read
 * from disk are passed on still packed.
 */
#include "FixtureStories.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/tables/FileUtility.h"
#include "engine/io/Paths.h"

namespace storytest {
namespace {

using nlohmann::json;

// Every node starts with exactly one link, and the spoken text sits on that link instead of on the
// node. Node(3, 2, "Thank you for the tea.", -1) therefore has one linkPort entry, with -1 for
// both outBlock and outEnding.
json Node(int id, int type, std::string text, int next, std::string sound = "", bool shake = false,
          std::string head = "") {
    return {{"ID", id},          {"CharacterType", type}, {"Name", ""},
            {"Sound", sound},    {"HeadImg", head},       {"Shake", shake},
            {"extraData", ""},   {"linkPort", json::array({{{"outBlock", next}, {"outEnding", -1}, {"text", text}, {"rewardId", 0}}})}};
}

// The order of the links is the order of the answers: Choice(2, 3, 4) leads to node 3 from link 0
// and to node 4 from link 1.
json Choice(int id, int first, int second) {
    json node = Node(id, 3, "Offer hot tea", first);
    node["linkPort"].push_back({{"outBlock", second}, {"outEnding", -1}, {"text", "Do nothing"}, {"rewardId", 0}});
    return node;
}

json Dialog(int id, json nodes) {
    return {{"Id", id}, {"Type", 1}, {"Bg", ""}, {"BlockNodes", std::move(nodes)}, {"EndingNodes", json::array()}};
}

// Binary mode keeps newline translation from altering the packed bytes. A file that cannot be
// opened gives nullopt, an empty one an empty string.
std::optional<std::string> ReadPacked(std::string_view path) {
    std::filesystem::path file = std::filesystem::path(engine::Paths::DataRoot()) / std::string(path);
    file += ".txt";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The packed story table with the fixture rows appended, packed again.
std::optional<std::string> StoryTableWithFixtures() {
    const auto packed = ReadPacked("Data/Table/StoryTable");
    if (!packed) return std::nullopt;
    // With exceptions turned off, malformed text becomes a discarded value, which is no object and
    // so ends in nullopt below.
    json table = json::parse(FileUtility::Decryption(*packed), nullptr, false);
    // The object test has to come first, since a string key on an array or a string throws. On an
    // object without the key, the lookup adds a null, which then fails is_array.
    if (!table.is_object() || !table["TableData"].is_array()) return std::nullopt;
    for (const FixtureStory& story : FixtureStories()) {
        table["TableData"].push_back({{"id", story.id},
                                      {"name", 20101},
                                      {"seasonType", 1},
                                      {"headIcon", 80101},
                                      {"dialogueId", story.dialogueId},
                                      {"guestName", 40101},
                                      {"level", 1},
                                      {"season", -1},
                                      {"daynight", -1},
                                      {"weather", -1},
                                      {"prob1", story.prob1},
                                      {"prob2", story.prob2},
                                      {"ending1", story.ending1},
                                      {"ending2", story.ending2}});
    }
    return FileUtility::Encryption(table.dump());
}

}  // namespace

const std::vector<FixtureStory>& FixtureStories() {
    static const std::vector<FixtureStory> stories = [] {
        std::vector<FixtureStory> all;
        // Relies on the enum values being consecutive, 9001 to 9010. An id added after
        // kNoNodeZeroStory gets no row until this bound moves, and index 0 must stay kChoiceStory
        // for the tests that use it.
        for (int id = kChoiceStory; id <= kNoNodeZeroStory; ++id) {
            FixtureStory story;
            story.id = id;
            story.dialogueId = id == kNegativeIdStory ? -3 : id;
            // Story 9001 gets endings 90011 and 90012.
            story.ending1 = id * 10 + 1;
            story.ending2 = id * 10 + 2;
            all.push_back(story);
        }
        return all;
    }();
    return stories;
}

std::optional<std::string> FixtureDialogue(int dialogueId) {
    json nodes = json::array();
    switch (dialogueId) {
        case kChoiceStory:
            nodes = {Node(0, 3, "The door creaks open.", 1, "story_gentle"),
                     Node(1, 0, "Grandpa, a guest!", 2, "", true),
                     Choice(2, 3, 4),
                     Node(3, 2, "Thank you for the tea.", -1),
                     Node(4, 3, "The guest leaves quietly.", -1, "0")};
            break;
        case kBrokenLinkStory:
            nodes = {Node(0, 3, "A path in the fog.", 1), Node(1, 2, "Where am I?", 77)};
            break;
        case kHiddenCycleStory:
            // Nodes 1 and 2 link to each other, so following the links from node 0 never meets a
            // -1.
            nodes = {Node(0, 3, "Round and round.", 1), Node(1, 1, "unseen", 2), Node(2, 5, "unseen too", 1)};
            break;
        case kNoChoiceStory:
            nodes = {Node(0, 3, "Snow falls.", 1), Node(1, 0, "Good night!", -1, "", false, "50011")};
            break;
        case kQuietLineStory:
            nodes = {Node(0, 1, "never shown", 1), Node(1, 0, "", 2), Node(2, 3, "After the silence.", -1)};
            break;
        case kMixedTextStory:
            nodes = {Node(0, 0, std::string(kMixedLine), -1)};
            break;
        case kDeadEndStory: {
            json node = Node(0, 3, "Nothing after this.", -1);
            node["linkPort"] = json::array();
            nodes = {node};
            break;
        }
        case kNoNodeZeroStory:
            nodes = {Node(1, 3, "Node one.", -1)};
            break;
        // Ids 9004 and 9005 have no case and end here.
        default: return std::nullopt;
    }
    return Dialog(dialogueId, std::move(nodes)).dump();
}

void InstallFixtureReader() {
    FileUtility::SetResourceReader([](std::string_view path) -> std::optional<std::string> {
        if (path == "Data/Table/StoryTable") {
            // Built at the first request and kept for the process; a failed build is kept too and
            // not tried again.
            static const std::optional<std::string> table = StoryTableWithFixtures();
            return table;
        }
        if (path.starts_with("Data/SPDialog")) {
            const std::size_t slash = path.rfind('/');
            int id = 0;
            try {
                // "Data/SPDialog_EN/9004" gives 9004. A name that does not start with a number
                // throws and becomes 0, which sends the path to the disk.
                id = std::stoi(std::string(path.substr(slash + 1)));
            } catch (...) {
                id = 0;
            }
            // From 9000 up there is no fallback to the disk, so 9004 is reported as having no
            // file.
            if (id >= kFixtureIdBase) {
                const auto dialogue = FixtureDialogue(id);
                if (!dialogue) return std::nullopt;
                return FileUtility::Encryption(*dialogue);
            }
        }
        return ReadPacked(path);
    });
}

}  // namespace storytest
