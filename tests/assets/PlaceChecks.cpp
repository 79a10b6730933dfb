/*
 * Checks the scene, animator and timeline files against the tables that refer to them. CheckPlaces
 * works in three separate parts, one per directory, and a part whose directory does not exist is
 * skipped. Scenes are walked as object trees and measured against the rules of their place. Each
 * controller is first condensed into facts per character, and only then are the animation rows
 * compared with those facts. Cut-scene files are searched for their timeline player.
 */
#include "assets/AssetChecks.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace assets_check {

namespace {

using Json = nlohmann::json;

// Exit times below this leave a state before a wait for 95 % of it (the
// game's animator wait) can see it, and the wait then never ends.
constexpr double kLowestExitTime = 0.95;

// An unopenable file gives nullopt without a message, an unparsable one gives nullopt and a
// problem. Callers therefore treat an empty result as nothing more to check and add no message of
// their own.
std::optional<Json> ReadJson(const std::filesystem::path& file, const std::string& label, Problems& problems) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // The false turns off exceptions, so a syntax error comes back as a discarded value that can
    // be tested.
    Json value = Json::parse(in, nullptr, false);
    if (value.is_discarded()) {
        problems.push_back(label + ": not valid JSON");
        return std::nullopt;
    }
    return value;
}

// Visits every node of an object tree with its path ("Event/Wood").
void Walk(const Json& node, const std::string& path, const std::function<void(const Json&, const std::string&)>& visit) {
    // Parents are visited before their children. A value that is not an object ends this branch,
    // so the visitors can count on getting an object.
    if (!node.is_object()) return;
    visit(node, path);
    for (const auto& child : ArrayOf(node, "children")) {
        const std::string name = TextOf(child, "name");
        // The test for an empty path avoids a leading slash: below an unnamed root the child is
        // "Wood", not "/Wood".
        Walk(child, path.empty() ? name : path + "/" + name, visit);
    }
}

void WalkScene(const Json& scene, const std::function<void(const Json&, const std::string&)>& visit) {
    for (const auto& root : ArrayOf(scene, "objects")) Walk(root, TextOf(root, "name"), visit);
}

// Gives the first component of that type, or nullptr. The pointer leads into node and is valid
// only as long as the scene is.
const Json* Component(const Json& node, const std::string& type) {
    for (const auto& component : ArrayOf(node, "components")) {
        if (TextOf(component, "type") == type) return &component;
    }
    return nullptr;
}

// Returning a reference needs an object that outlives the call, hence the static one. Callers can
// use find and value on the result without testing it, because it is an object in every case.
const Json& Fields(const Json& component) {
    static const Json kEmpty = Json::object();
    const auto it = component.find("fields");
    return it != component.end() && it->is_object() ? *it : kEmpty;
}

// A kind may be written as text or as a number, and both must end up as the same name for the
// comparison with the rules. The number is an index into the list: 2 becomes "H2FDoor" and 14
// becomes "All". Anything else, such as 15, is kept as its JSON text and matches no rule. The
// spelling must agree letter for letter with the kinds in Rules, "WoodButotn" included.
std::string KindName(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    static const char* kNames[] = {"Businessman", "Animal",     "H2FDoor",   "F2HDoor",    "H2BDoor",
                                   "Bookrack",    "MakeButton", "WoodButotn", "FemaleTarrow", "B2HDoor",
                                   "MailSystem",  "AdGetWood",  "AdFreeItem", "FemaleTarrowRug", "All"};
    if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 15) return kNames[value.get<int>()];
    return value.dump();
}

struct PlaceRules {
    std::vector<std::string> paths;  // objects the game finds by name
    std::set<std::string> kinds;     // tappable kinds the place must offer
};

// The keys are the same three words that CheckPlaces assigns to scenes. CheckScene uses at(),
// which throws for any other word, so a new place needs an entry here as well.
const std::map<std::string, PlaceRules>& Rules() {
    static const std::map<std::string, PlaceRules> rules{
        {"front", {{"FrontEvent", "FrontEvent/KR"}, {"F2HDoor"}}},
        {"house",
         {{"HouseEvent", "HouseEvent/FemaleTarrowSpecial/Cylinder001", "SceneCanvas"},
          {"H2FDoor", "H2BDoor", "Bookrack", "MakeButton", "MailSystem", "AdFreeItem"}}},
        {"backyard",
         {{"Event/Wood", "Event/Animal", "Event/Merchant/Merchant_click", "Event/Merchant/Pop/popbg", "BackyardCanvas"},
          {"Businessman", "WoodButotn", "B2HDoor", "AdGetWood"}}},
    };
    return rules;
}

// One walk collects paths, tappable kinds and cameras and reports faults of single nodes on the
// way. What concerns the scene as a whole can only be judged afterwards, when the sets are
// complete.
void CheckScene(const Json& scene, const std::string& place, const std::string& label,
                const std::filesystem::path& assetsRoot, Problems& problems) {
    std::set<std::string> paths;
    std::set<std::string> kinds;
    std::vector<std::string> cameras;
    WalkScene(scene, [&](const Json& node, const std::string& path) {
        paths.insert(path);
        if (TextOf(node, "name") == "Camera") {
            cameras.push_back(path);
            if (!Component(node, "Camera")) problems.push_back(label + ": '" + path + "' has no Camera component");
            if (place == "house" && !Component(node, "CameraMove")) {
                problems.push_back(label + ": the house camera '" + path + "' has no CameraMove");
            }
        }
        if (const Json* item = Component(node, "CanClickItem")) {
            const auto kind = Fields(*item).find("buttonType");
            // Without a buttonType the item counts as "Businessman", the same name that KindName
            // gives for 0.
            kinds.insert(kind == Fields(*item).end() ? "Businessman" : KindName(*kind));
            if (!Component(node, "BoxCollider")) {
                problems.push_back(label + ": tappable '" + path + "' has no BoxCollider");
            }
        }
        if (const Json* animator = Component(node, "Animator")) {
            const auto controller = Fields(*animator).find("controller");
            // The controller is named relative to the assets directory and without its ending:
            // "Animators/X" is looked for as Animators/X.json. An Animator whose controller is
            // absent or not a text is passed over.
            if (controller != Fields(*animator).end() && controller->is_string() &&
                !std::filesystem::exists(assetsRoot / (controller->get<std::string>() + ".json"))) {
                problems.push_back(label + ": '" + path + "' names the missing controller '" +
                                   controller->get<std::string>() + "'");
            }
        }
    });
    if (cameras.size() != 1) {
        problems.push_back(label + ": " + std::to_string(cameras.size()) + " objects named 'Camera' (one expected)");
    }
    const PlaceRules& rules = Rules().at(place);
    for (const auto& path : rules.paths) {
        if (!paths.contains(path)) problems.push_back(label + ": no object '" + path + "'");
    }
    for (const auto& kind : rules.kinds) {
        if (!kinds.contains(kind)) problems.push_back(label + ": nothing tappable as " + kind);
    }
    // With several cameras it would be unclear whose neighbour is meant, and with none front()
    // would be invalid, so exactly one is required here.
    if (place == "house" && cameras.size() == 1) {
        const std::string& camera = cameras.front();
        const auto slash = camera.rfind('/');
        // Cuts the path behind the last slash: "Room/Camera" becomes "Room/SN_02". A camera at the
        // top level has no slash, so plain "SN_02" is looked for.
        const std::string sibling = (slash == std::string::npos ? "" : camera.substr(0, slash + 1)) + "SN_02";
        if (!paths.contains(sibling)) problems.push_back(label + ": no 'SN_02' beside the camera");
    }
    // Takes a second walk, because the set of paths no longer knows which components a node had.
    // The full path has to match, so another object named KR does not count.
    if (place == "front") {
        bool timeline = false;
        WalkScene(scene, [&](const Json& node, const std::string& path) {
            if (path == "FrontEvent/KR" && Component(node, "TimelinePlayer")) timeline = true;
        });
        if (!timeline) problems.push_back(label + ": the visitor 'FrontEvent/KR' has no arrival timeline");
    }
}

// What CheckPlaces needs to know of a controller when it goes through the animation rows. A charId
// of -1 means that no behaviour declared a character; such a controller is not used for the rows.
struct ControllerFacts {
    int charId = -1;
    std::set<std::string> triggers;
    std::set<std::string> conditioned;  // parameters some transition tests
    std::set<int> idlePositions;
};

// The controller's parameters, transitions and behaviours, with its faults.
ControllerFacts CheckController(const Json& controller, const std::string& label, Problems& problems) {
    ControllerFacts facts;
    std::set<std::string> parameters;
    // Has to come before the layers are walked, because the lambdas below test names against both
    // sets. Triggers are also parameters, so they land in each of them.
    for (const auto& parameter : ArrayOf(controller, "parameters")) {
        parameters.insert(TextOf(parameter, "name"));
        if (TextOf(parameter, "type") == "trigger") facts.triggers.insert(TextOf(parameter, "name"));
    }
    auto checkTransitions = [&](const Json& owner, const std::string& where) {
        for (const auto& transition : ArrayOf(owner, "transitions")) {
            // The exit time matters only when hasExitTime is set, and then defaults to 1. The
            // comparison is strict: 0.9 is reported and 0.95 is accepted.
            if (transition.value("hasExitTime", false) && transition.value("exitTime", 1.0) < kLowestExitTime) {
                problems.push_back(label + ": " + where + " is left at exit time " +
                                   std::to_string(transition.value("exitTime", 1.0)) + ", below 0.95");
            }
            for (const auto& condition : ArrayOf(transition, "conditions")) {
                const std::string name = TextOf(condition, "parameter");
                if (!parameters.contains(name)) {
                    problems.push_back(label + ": " + where + " tests the unknown parameter '" + name + "'");
                }
                // Remembered even when the parameter is unknown. CheckPlaces asks for a declared
                // trigger as well, so such a name cannot satisfy it.
                facts.conditioned.insert(name);
            }
        }
    };
    auto checkBehaviours = [&](const Json& owner) {
        for (const auto& behaviour : ArrayOf(owner, "behaviours")) {
            const std::string type = TextOf(behaviour, "type");
            const Json& fields = Fields(behaviour);
            if (type == "EnterState" || type == "FemaleTarrowEnterState") facts.charId = fields.value("charId", -1);
            // Collects the position of each idle, 0 when the field is left out, for the comparison
            // with the position column. Names under relaxs must be triggers, while a RelaxState
            // below is content with a parameter of whatever type.
            if (type == "IdleState") {
                facts.idlePositions.insert(fields.value("Idle_Idx", 0));
                for (const auto& relax : ArrayOf(fields, "relaxs")) {
                    if (relax.is_string() && !facts.triggers.contains(relax.get<std::string>())) {
                        problems.push_back(label + ": an idle accepts '" + relax.get<std::string>() +
                                           "', which is no trigger");
                    }
                }
            }
            if (type == "RelaxState" && !parameters.contains(TextOf(fields, "TriggerName"))) {
                problems.push_back(label + ": relax bool '" + TextOf(fields, "TriggerName") + "' is no parameter");
            }
        }
    };
    // A std::function because it calls itself: a state machine can contain further ones, and their
    // states count in the same way as those of the outer one.
    std::function<void(const Json&)> machine = [&](const Json& node) {
        checkBehaviours(node);
        for (const auto& state : ArrayOf(node, "states")) {
            checkTransitions(state, "state '" + TextOf(state, "name") + "'");
            checkBehaviours(state);
        }
        for (const auto& sub : ArrayOf(node, "stateMachines")) machine(sub);
    };
    for (const auto& layer : ArrayOf(controller, "layers")) {
        // Transitions from any state only add to the tested parameters. Without this loop, a
        // trigger that is used solely here would look as if no transition listened to it.
        for (const auto& transition : ArrayOf(layer, "anyStateTransitions")) {
            for (const auto& condition : ArrayOf(transition, "conditions")) facts.conditioned.insert(TextOf(condition, "parameter"));
        }
        if (const auto it = layer.find("stateMachine"); it != layer.end()) machine(*it);
    }
    // Asked only of controllers that declared a character; others may do without these parameters.
    // The test stands at the end because charId is known only after all behaviours have been read.
    for (const char* required : {"Status", "ForceChange", "Click", "IsShot"}) {
        if (facts.charId != -1 && !parameters.contains(required)) {
            problems.push_back(label + ": a character's controller without the parameter '" + std::string(required) + "'");
        }
    }
    return facts;
}

}  // namespace

Problems CheckPlaces(const DataSet& data, const std::filesystem::path& assetsRoot, const std::filesystem::path& scenesDir) {
    Problems problems;
    // Passing an error code makes the directory queries report failure through their result
    // instead of throwing, so an absent directory simply skips its part.
    std::error_code ec;
    if (std::filesystem::is_directory(scenesDir, ec)) {
        // Keyed by scene name, so a scene shared by several rows is read and reported once. If one
        // name stands in columns of different places, the last assignment decides which rules
        // apply.
        std::map<std::string, std::string> placeOf;
        for (const auto& row : data.Rows("EnvResTable")) {
            placeOf[TextOf(row, "front")] = "front";
            placeOf[TextOf(row, "house")] = "house";
            placeOf[TextOf(row, "backyard")] = "backyard";
        }
        for (const auto& [name, place] : placeOf) {
            if (name.empty()) continue;
            const std::string label = "Scenes/" + name + ".json";
            if (auto scene = ReadJson(scenesDir / (name + ".json"), label, problems)) {
                CheckScene(*scene, place, label, assetsRoot, problems);
            }
        }
    }

    const auto animators = assetsRoot / "Animators";
    if (std::filesystem::is_directory(animators, ec)) {
        std::map<int, ControllerFacts> characters;
        for (const auto& entry : std::filesystem::directory_iterator(animators, ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string label = "Animators/" + entry.path().filename().string();
            if (auto controller = ReadJson(entry.path(), label, problems)) {
                ControllerFacts facts = CheckController(*controller, label, problems);
                // Controllers without a character are still checked for their own faults but kept
                // out of the map. Otherwise a row with charId -1 could find one of them.
                if (facts.charId != -1) characters[facts.charId] = std::move(facts);
            }
        }
        for (const auto& row : data.Rows("CharAnimateTable")) {
            const int charId = IntOf(row, "charId");
            const std::string label = RowLabel("CharAnimateTable", row);
            const auto found = characters.find(charId);
            if (found == characters.end()) {
                problems.push_back(label + ": no animator controller enters character " + std::to_string(charId));
                // The tests below read through found, which must not be the end iterator.
                continue;
            }
            const std::string trigger = TextOf(row, "res");
            // "Idle" is exempt and needs no trigger of its own. Any other name must be declared as
            // a trigger and also be tested by a transition, since a trigger nobody tests would
            // start nothing.
            if (trigger != "Idle" && (!found->second.triggers.contains(trigger) || !found->second.conditioned.contains(trigger))) {
                problems.push_back(label + ": the controller of character " + std::to_string(charId) +
                                   " has no transition on the trigger '" + trigger + "'");
            }
            if (!found->second.idlePositions.contains(IntOf(row, "position"))) {
                problems.push_back(label + ": character " + std::to_string(charId) + " has no idle at position " +
                                   std::to_string(IntOf(row, "position")));
            }
        }
    }

    const auto timelines = assetsRoot / "Timeline";
    if (std::filesystem::is_directory(timelines, ec)) {
        for (const auto& row : data.Rows("EventCutSceneTable")) {
            const std::string name = TextOf(row, "res");
            const std::string label = "Timeline/" + name + ".json";
            const auto cutScene = ReadJson(timelines / (name + ".json"), label, problems);
            if (!cutScene) continue;
            bool player = false;
            // Looks only at the direct children of the root: a player on the root itself or two
            // levels down does not count. The pointer from Component turns into true when one was
            // found.
            for (const auto& child : ArrayOf(*cutScene, "children")) player = player || Component(child, "TimelinePlayer");
            if (!player) problems.push_back(label + ": no timeline player one level below the root");
        }
    }
    return problems;
}

}  // namespace assets_check
