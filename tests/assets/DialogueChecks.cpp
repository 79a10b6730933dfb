/*
 * Walks the story table and, for each dialogue id it names, inspects the graph of lines in every
 * language folder and compares the structure between the folders. CheckDialogues collects the
 * known letter ids first, because CheckGraph tests each ending against them, and then hands over
 * one dialogue file at a time. Findings are appended to one shared list, so a broken file does not
 * hide the faults of the next. A last pass goes the other way and reports loaded dialogue files
 * that no story names.
 */
#include "assets/AssetChecks.h"

#include <functional>
#include <set>

namespace assets_check {

namespace {

// The shape of a dialogue without its words, so the three languages can be compared.
std::string Shape(const nlohmann::json& dialog) {
    // Order counts: the same nodes listed in another sequence give another string. A node 0 of
    // type 2 with one link to block 5 and no outEnding becomes "0:2[5/-999999,]", the last number
    // being the fallback of IntOf.
    std::string shape;
    for (const auto& node : ArrayOf(dialog, "BlockNodes")) {
        shape += std::to_string(IntOf(node, "ID")) + ":" + std::to_string(IntOf(node, "CharacterType")) + "[";
        for (const auto& link : ArrayOf(node, "linkPort")) {
            shape += std::to_string(IntOf(link, "outBlock")) + "/" + std::to_string(IntOf(link, "outEnding")) + ",";
        }
        shape += "]";
    }
    return shape;
}

// Leaves early in two cases, when the arrays are absent and when node 0 is absent, since the steps
// after each point would only pile up follow-up messages. Other faults are recorded and the check
// goes on.
void CheckGraph(const DataSet& data, const std::string& where, const nlohmann::json& dialog, int dialogueId,
                const std::set<int>& letters, Problems& problems) {
    // The contains tests must stand before the operator[] calls: indexing a const json object with
    // a missing key is not allowed by the library.
    if (!dialog.is_object() || !dialog.contains("BlockNodes") || !dialog["BlockNodes"].is_array() ||
        !dialog.contains("EndingNodes") || !dialog["EndingNodes"].is_array()) {
        problems.push_back(where + ": needs the keys Id, Type, Bg, BlockNodes and EndingNodes");
        return;
    }
    // A missing or non-integer Id yields the fallback -999999 and is therefore reported by the
    // same message.
    if (IntOf(dialog, "Id") != dialogueId) {
        problems.push_back(where + " key 'Id': must be the dialogue id " + std::to_string(dialogueId));
    }
    for (const char* key : {"Type", "Bg"}) {
        if (!dialog.contains(key)) {
            problems.push_back(where + " key '" + key + "': missing");
        }
    }
    // Filled before the nodes are looked at, because the link check further down needs the
    // complete set of endings.
    std::set<int> endings;
    for (const auto& ending : ArrayOf(dialog, "EndingNodes")) {
        endings.insert(IntOf(ending, "ID"));
        if (!letters.contains(IntOf(ending, "rewardId"))) {
            problems.push_back(where + " ending " + std::to_string(IntOf(ending, "ID")) + ": letter " +
                               std::to_string(IntOf(ending, "rewardId")) + " missing from StoryMailTable");
        }
    }

    // Holds pointers into dialog, which outlives this call. With a duplicate ID emplace keeps the
    // first node, so the later one is reported but its links are not examined.
    std::map<int, const nlohmann::json*> nodes;
    for (const auto& node : ArrayOf(dialog, "BlockNodes")) {
        const int id = IntOf(node, "ID");
        if (!nodes.emplace(id, &node).second) {
            problems.push_back(where + " node " + std::to_string(id) + ": duplicate node ID");
        }
    }
    if (!nodes.contains(0)) {
        problems.push_back(where + ": no node 0, the walk has nowhere to start");
        return;
    }
    int choices = 0;
    for (const auto& [id, node] : nodes) {
        const auto at = where + " node " + std::to_string(id);
        const int type = IntOf(*node, "CharacterType");
        if (type != 0 && type != 2 && type != 3) {
            problems.push_back(at + " 'CharacterType': 0 creature, 2 visitor or 3 narrator");
        }
        // Only presence and type are tested, so an empty text passes here.
        for (const char* key : {"Name", "Sound", "HeadImg", "extraData"}) {
            if (!node->is_object() || !node->contains(key) || !(*node)[key].is_string()) {
                problems.push_back(at + " '" + key + "': must be a text");
            }
        }
        if (!node->is_object() || !node->contains("Shake") || !(*node)["Shake"].is_boolean()) {
            problems.push_back(at + " 'Shake': must be true or false");
        }
        const auto head = TextOf(*node, "HeadImg");
        if (!head.empty()) {
            // The limit of eight digits keeps std::stoi inside the range of int, and the short
            // circuit below keeps it from running on anything but digits. "123456789" has nine
            // digits and is reported without a lookup.
            const bool digits = head.find_first_not_of("0123456789") == std::string::npos && head.size() < 9;
            if (!digits || data.Find("TexIconTable", std::stoi(head)) == nullptr) {
                problems.push_back(at + " 'HeadImg': portrait icon " + head + " missing from TexIconTable");
            }
        }
        const auto& links = ArrayOf(*node, "linkPort");
        if (links.empty()) {
            problems.push_back(at + ": needs at least one link");
            // Skipping the rest is required, not just tidy: links[0] below would read past the end
            // of an empty array.
            continue;
        }
        // Two or more links make a node a choice. Three links count as one choice and also raise
        // the message about the number of answers. Text is demanded only of a node with a single
        // link.
        if (links.size() >= 2) {
            ++choices;
            if (links.size() != 2) {
                problems.push_back(at + ": the choice has exactly two answers");
            }
        } else if (TextOf(links[0], "text").empty()) {
            problems.push_back(at + ": the line has no text");
        }
        // An outBlock of -1 ends the path, and only then must outEnding name a known ending. A
        // link without outBlock reads as -999999 and is reported as pointing to a missing node.
        for (const auto& link : links) {
            const int out = IntOf(link, "outBlock");
            if (out != -1 && !nodes.contains(out)) {
                problems.push_back(at + ": link to missing node " + std::to_string(out));
            }
            const int ending = IntOf(link, "outEnding");
            if (out == -1 && !endings.contains(ending)) {
                problems.push_back(at + ": the last line names ending " + std::to_string(ending) +
                                   ", which EndingNodes lacks");
            }
        }
    }
    if (choices != 1) {
        problems.push_back(where + ": needs exactly one choice node, found " + std::to_string(choices));
    }

    // Every node is reached from node 0, and every path ends (no loop keeps the player forever).
    std::map<int, int> state;  // 1 visiting, 2 done
    // Depth-first walk with marks: meeting a node that is still being visited means a cycle. With
    // 0 -> 1 -> 0, node 0 is met again while its mark is 1, so loop is set. When two answers join
    // again at node 3, the second arrival finds mark 2 and returns quietly.
    bool loop = false;
    std::function<void(int)> visit = [&](int id) {
        // The contains test also protects the map: nodes[id] for an unknown id would insert a null
        // pointer, which is dereferenced below.
        if (id == -1 || !nodes.contains(id) || state[id] == 2) {
            return;
        }
        if (state[id] == 1) {
            loop = true;
            return;
        }
        state[id] = 1;
        for (const auto& link : ArrayOf(*nodes[id], "linkPort")) {
            visit(IntOf(link, "outBlock"));
        }
        state[id] = 2;
    };
    visit(0);
    if (loop) {
        problems.push_back(where + ": the links go round in a loop");
    }
    // The walk leaves mark 2 on everything it entered, even inside a loop. Nodes it never entered
    // get the default 0 from state[id] and are reported.
    for (const auto& [id, node] : nodes) {
        if (state[id] != 2) {
            problems.push_back(where + " node " + std::to_string(id) + ": never reached from node 0");
        }
    }
}

}  // namespace

Problems CheckDialogues(const DataSet& data) {
    Problems problems;
    std::set<int> letters;
    for (const auto& row : data.Rows("StoryMailTable")) {
        letters.insert(IntOf(row, "id"));
    }
    std::set<int> named;
    for (const auto& story : data.Rows("StoryTable")) {
        const auto label = RowLabel("StoryTable", story);
        const int dialogueId = IntOf(story, "dialogueId");
        if (dialogueId < 0) {
            problems.push_back(label + " column 'dialogueId': the story has no dialogue");
            continue;
        }
        // Recorded before the files are looked up, so a dialogue that exists in only some of the
        // folders is reported as missing there and not as unnamed as well.
        named.insert(dialogueId);
        std::string firstShape;
        for (const auto& folder : DialogueFolders()) {
            const auto where = folder + "/" + std::to_string(dialogueId) + ".json";
            const auto* dialog = data.Dialogue(folder, dialogueId);
            if (dialog == nullptr) {
                problems.push_back(label + " column 'dialogueId': " + where + " missing");
                continue;
            }
            CheckGraph(data, where, *dialog, dialogueId, letters, problems);
            const auto shape = Shape(*dialog);
            if (firstShape.empty()) {
                firstShape = shape;
            } else if (shape != firstShape) {
                problems.push_back(where + ": nodes, speakers or links differ from " + DialogueFolders().front() +
                                   "/" + std::to_string(dialogueId) + ".json");
            }
        }
    }
    for (const auto& [folder, files] : data.dialogues) {
        for (const auto& [id, dialog] : files) {
            if (!named.contains(id)) {
                problems.push_back(folder + "/" + std::to_string(id) + ".json: no story names this dialogue");
            }
        }
    }
    return problems;
}

}  // namespace assets_check
