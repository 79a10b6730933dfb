// The place scene generator: names, substitution of the variations, the
// look's objects under "Env", and every fault named.
#include <gtest/gtest.h>

#include "SceneGenerator.h"

namespace scene_gen {
namespace {

using Json = nlohmann::ordered_json;

// A small valid set of sources that each test copies and, where needed, breaks in one place.
// "Yard" holds both kinds of placeholder: one inside a longer text, as in the model name, and one
// that is the whole value, as in "active".
Sources MakeSources() {
    Sources sources;
    sources.variations = Json::parse(R"({
        "seasons": {"Spring": {"ground": "#00FF00"}, "Winter": {"ground": "#FFFFFF"}},
        "times": {"Day": {"lamp": "false"}, "Night": {"lamp": "true"}},
        "looks": {"None": {}, "Clear": {}, "Snow": {"values": {"flakes": "12"}, "objects": [{"name": "Snow"}]}}})");
    sources.layouts["Yard"] = Json::parse(R"({"objects": [
        {"name": "Env", "children": [{"name": "Ground", "components": [
            {"type": "MeshRenderer", "fields": {"color": "${ground}", "model": "ground_${Season}_${Time}"}}]}]},
        {"name": "Lamp", "active": "${lamp}"}]})");
    return sources;
}

TEST(SceneGenerator, ReadsPlaceSeasonTimeAndAnOptionalLook) {
    // Only the shape of the name is judged here: House_Spring_Dusk is valid although these sources
    // know neither that house nor Dusk. Three or four parts are allowed and none may be empty, so
    // Yard__Day fails.
    struct Case {
        const char* name;
        bool valid;
        const char* look;
    } cases[] = {{"Yard_Spring_Day_Clear", true, "Clear"}, {"House_Spring_Dusk", true, ""},
                 {"Yard_Spring", false, ""},                 {"Yard__Day", false, ""},
                 {"A_B_C_D_E", false, ""}};
    for (const auto& c : cases) {
        const auto parsed = ParseSceneName(c.name);
        EXPECT_EQ(c.valid, parsed.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(c.look, parsed->look) << c.name;
        }
    }
}

TEST(SceneGenerator, FillsTheVariationsAndAddsTheLooksObjectsUnderEnv) {
    std::string error;
    const auto scene = BuildScene(MakeSources(), "Yard_Winter_Night_Snow", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ("Yard_Winter_Night_Snow", (*scene)["name"]);
    const Json& env = (*scene)["objects"][0];
    const Json& fields = env["children"][0]["components"][0]["fields"];
    // Winter supplies the colour through its own key, while the model name takes the season and
    // time themselves: "ground_${Season}_${Time}" becomes "ground_Winter_Night".
    EXPECT_EQ("#FFFFFF", fields["color"]);
    EXPECT_EQ("ground_Winter_Night", fields["model"]);
    // The look's object is appended after the layout's own child, so Ground keeps index 0 and Snow
    // gets index 1.
    ASSERT_EQ(2u, env["children"].size());
    EXPECT_EQ("Snow", env["children"][1]["name"]);
    // Night's lamp is the text "true", yet the scene must hold a boolean. Inside a longer text the
    // value stays text.
    EXPECT_EQ(true, (*scene)["objects"][1]["active"]) << "a lone placeholder takes its JSON value";

    const auto clear = BuildScene(MakeSources(), "Yard_Spring_Day_Clear", error);
    ASSERT_TRUE(clear) << error;
    // Clear names no objects, so Env keeps just its Ground.
    EXPECT_EQ(1u, (*clear)["objects"][0]["children"].size());
    EXPECT_EQ(false, (*clear)["objects"][1]["active"]);
}

TEST(SceneGenerator, NamesEveryFault) {
    Sources missingKey = MakeSources();
    // The placeholder sits in a field the layout did not have, which shows that substitution
    // covers whatever keys an object carries.
    missingKey.layouts["Yard"]["objects"][1]["tag"] = "${nowhere}";
    Sources noEnv = MakeSources();
    // Removes Env, the first root. The case below uses Snow, because only a look with objects
    // needs Env to put them under.
    noEnv.layouts["Yard"]["objects"].erase(0);
    struct Case {
        Sources sources;
        const char* name;
        const char* expected;
    } cases[] = {
        {MakeSources(), "Yard_Autumn_Day_Clear", "unknown season 'Autumn'"},
        {MakeSources(), "Yard_Spring_Dusk_Clear", "unknown time 'Dusk'"},
        {MakeSources(), "Yard_Spring_Day_Rain", "unknown look 'Rain'"},
        {MakeSources(), "Barn_Spring_Day_Clear", "no layout for place 'Barn'"},
        {MakeSources(), "Yard", "is not <Place>_<Season>_<Time>[_<Look>]"},
        {missingKey, "Yard_Spring_Day_Clear", "no value for '${nowhere}'"},
        {noEnv, "Yard_Winter_Day_Snow", "no root 'Env'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BuildScene(c.sources, c.name, error)) << c.name;
        // Looks for a part of the message, so its wording around the named fault may change.
        EXPECT_NE(std::string::npos, error.find(c.expected)) << c.name << ": " << error;
    }
}

TEST(SceneGenerator, TakesEverySceneNameOfTheTableOnce) {
    const nlohmann::json table = nlohmann::json::parse(R"({"TableData": [
        {"front": "F_A_B", "house": "H_A_B", "backyard": "B_A_B"},
        {"front": "F_A_B", "house": "H_A_C", "backyard": ""}]})");
    // Names come from all three columns, sorted. F_A_B stands in both rows but is listed once, and
    // the empty backyard is left out.
    EXPECT_EQ((std::vector<std::string>{"B_A_B", "F_A_B", "H_A_B", "H_A_C"}), SceneNamesOf(table));
}

}  // namespace
}  // namespace scene_gen
