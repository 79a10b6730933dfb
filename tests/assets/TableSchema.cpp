/*
 * Describes the columns expected in each game table as plain data, so that checks can compare a
 * table's rows with it. One list, built on the first call and shared by all callers, holds the
 * table names with their columns and types. A lookup by name walks that list and hands back a
 * pointer into it, and a helper turns a column type into words for a message. Nothing here opens a
 * table file, so a change to a table's columns has to be repeated by hand in the list.
 */
#include "assets/TableSchema.h"

namespace assets_check {

namespace {

// One-letter names keep the rows below short enough to read as a table. The unnamed namespace
// limits them to this source file, so they can't clash with names elsewhere.
constexpr ColumnType I = ColumnType::Int;
constexpr ColumnType F = ColumnType::Float;
constexpr ColumnType T = ColumnType::Text;
constexpr ColumnType B = ColumnType::Bool;

}  // namespace

// Returns a reference to the one shared list instead of a copy. The list is const and lives until
// the program ends, so callers may keep references and pointers into it.
const std::vector<TableSchema>& TableSchemas() {
    // A function-local static is built on the first call, which makes the list usable even from
    // other static initialisers. Names are stored exactly as spelled here, including uneven
    // capitals such as Bonus or LightSnowWeight, and a differently cased name counts as another
    // column. The first column is not id everywhere: TexIconTable starts with number and
    // VendorTalkTable with num.
    static const std::vector<TableSchema> schemas{
        {"AdsTable", {{"id", I}, {"chanceLimit", I}, {"timeSection", I}, {"desc", T}}},
        {"ChannelTable", {{"id", I}, {"name", T}, {"nameCN", T}, {"needRealName", I}}},
        {"ChannelRegistLimitTable",
         {{"id", I}, {"isAvailable", B}, {"numAlarm", I}, {"numLimit", I}, {"serverOpen", I}, {"serverClose", I}}},
        {"CharAnimateTable",
         {{"id", I}, {"charId", I}, {"isFirst", B}, {"position", I}, {"res", T}, {"state1", F}, {"state2", F},
          {"state3", F}, {"state4", F}, {"basicWeight", I}, {"seasonCond", I}, {"daynightCond", I},
          {"weatherCond", I}, {"partnerCond", I}, {"Bonus", I}}},
        {"ConstDataTable", {{"id", I}, {"valueInt", I}, {"valueFloat", F}, {"valueString", T}}},
        {"DocTable", {{"id", I}, {"content_chs", T}, {"content_eng", T}, {"content_hk", T}}},
        {"EnvTable",
         {{"id", I}, {"duration", I}, {"seasonType", I}, {"timeType", I}, {"sunWeight", I}, {"fogWeight", I},
          {"lightRainWeight", I}, {"stormWeight", I}, {"windWeight", I}, {"LightSnowWeight", I},
          {"heavySnowWeight", I}}},
        {"EnvResTable",
         {{"id", I}, {"season", I}, {"daynight", I}, {"weather", I}, {"front", T}, {"house", T}, {"backyard", T},
          {"frontBGM", T}, {"houseBGM", T}, {"backyardBGM", T}, {"houseFire", B}, {"events", B}, {"animal", I}}},
        {"EventCutSceneTable",
         {{"id", I}, {"res", T}, {"state1", F}, {"state2", F}, {"state3", F}, {"basicWeight", I},
          {"seasonCond", I}, {"daynightCond", I}, {"weatherCond", I}, {"partnerCond", I}, {"Bonus", I}}},
        {"GoodsItemTable",
         {{"id", I}, {"season", I}, {"type", I}, {"itemid", I}, {"counts", I}, {"level", I}, {"weight", I},
          {"name", I}, {"icon", I}, {"consume", I}, {"adConsume", I}, {"desc", I}}},
        {"IAPTable",
         {{"id", I}, {"innerId", I}, {"pay_addr", T}, {"priority_server", I}, {"icon", I}, {"pay_name", I},
          {"type", I}, {"num", I}, {"age", I}, {"price", I}, {"desc", I}, {"basicPrice", I},
          {"product_name_CN", T}, {"product_desc_CN", T}, {"product_price_CN", I}, {"product_name_EN", T},
          {"product_desc_EN", T}, {"product_price_EN", I}, {"product_name_TW", T}, {"product_desc_TW", T},
          {"product_price_TW", I}, {"product_price_TW_3", I}}},
        {"ItemTable",
         {{"id", I}, {"type", I}, {"isUseful", B}, {"name", I}, {"icon", I}, {"desc", I}, {"descServer", T}}},
        {"LevelTable",
         {{"id", I}, {"season", I}, {"level", I}, {"mainCondition", I}, {"basicWeight", I}, {"extCondition", I},
          {"bonusWeight", I}, {"woodCondition", I}, {"makeTime", I}, {"waitTime", I}, {"slot", I}}},
        {"SeasonTable", {{"id", I}, {"name", I}, {"unlockCondition", I}}},
        {"StaffTable", {{"id", I}, {"title", I}, {"name", I}, {"word", I}}},
        {"StoryTable",
         {{"id", I}, {"name", I}, {"seasonType", I}, {"desc", I}, {"icon", I}, {"iconBig", I}, {"headIcon", I},
          {"dialogueId", I}, {"guestName", I}, {"rare", I}, {"level", I}, {"isMain", B}, {"isNecessary", B},
          {"basicWeight", I}, {"type", I}, {"typeWeight", I}, {"extra", I}, {"extraWeight", I}, {"season", I},
          {"daynight", I}, {"weather", I}, {"surroundingWeight", I}, {"prob1", I}, {"prob2", I},
          {"ending1", I}, {"ending2", I}}},
        {"StoryMailTable", {{"id", I}, {"title", I}, {"content", I}, {"name", I}, {"icon", I}}},
        {"TexIconTable", {{"number", I}, {"id", I}, {"picName", T}}},
        {"TutorialTable",
         {{"id", I}, {"type", I}, {"arrowType", I}, {"nextId", I}, {"delay", I}, {"isForced", B},
          {"resType", I}, {"resId", I}, {"tipText", T}, {"path", T}}},
        {"VendorLevelTable", {{"id", I}, {"level", I}, {"exp", I}}},
        {"VendorTalkTable",
         {{"num", I}, {"id", I}, {"type", I}, {"VendorLevel", I}, {"seasonCond", I}, {"daynightCond", I},
          {"weatherCond", I}, {"content", I}}},
        {"VoiceoverTable",
         {{"id", I}, {"type", I}, {"sceneCond", I}, {"seasonCond", I}, {"daynightCond", I}, {"weatherCond", I},
          {"oldCond", I}, {"extraCond", I}, {"desc", I}}},
        {"WoodCarvingTable",
         {{"id", I}, {"season", I}, {"type", I}, {"name", I}, {"desc", I}, {"icon", I}, {"level", I},
          {"price", I}, {"condition", I}, {"consumeMin", I}, {"consumeMax", I}, {"makeTime", I},
          {"waitTime", I}}},
        {"WoodRewardTable", {{"id", I}, {"woodReward", I}, {"desc", T}}},
    };
    return schemas;
}

// Walks the list from the start and stops at the first match, which is fast enough for a couple of
// dozen entries. An unknown or empty name gives a null pointer, so callers must test the result
// before using it.
const TableSchema* FindSchema(const std::string& table) {
    for (const auto& schema : TableSchemas()) {
        // The comparison is exact and case-sensitive: "DocTable" is found, "docTable" is not.
        if (schema.name == table) {
            // The loop variable is a reference, so this address is that of the list's own element
            // and stays valid after the return. Looping by value would return a pointer to a dead
            // copy.
            return &schema;
        }
    }
    return nullptr;
}

// The words carry their article so that they fit into a sentence such as "expected an integer".
// They are string literals, so the caller never frees them.
const char* TypeName(ColumnType type) {
    // There is no default case, which lets a compiler warn when a new ColumnType has no words yet.
    switch (type) {
        case ColumnType::Int: return "an integer";
        case ColumnType::Float: return "a number";
        case ColumnType::Text: return "a text";
        case ColumnType::Bool: return "true or false";
    }
    // Reached only by a value outside the four enumerators, for example one made by a cast.
    return "?";
}

}  // namespace assets_check
