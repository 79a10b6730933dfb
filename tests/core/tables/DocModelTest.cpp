/*
 * Checks how text ids become texts in the player's language and how placeholders in them are
 * filled. A lookup either names its language or takes the current one from GameInnerSetting, so
 * tests of the second kind set that first. The last test covers FormatText() alone, without tables
 * or settings.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/base/LogSink.h"

using DocModelTest = CoreTest;

TEST_F(DocModelTest, TextsByLanguage) {
    const DocModel& docs = DocModel::Instance();
    // A language without a column of its own reads the English text, as do numbers that are no
    // language at all, such as -1 and 42.
    const std::pair<int, const char*> cases[] = {
        {static_cast<int>(LanguageType::EN_US), "Wood"}, {static_cast<int>(LanguageType::ZH_CN), "木头"},
        {static_cast<int>(LanguageType::ZH_HK), "木頭"}, {static_cast<int>(LanguageType::JA_JP), "Wood"},
        {-1, "Wood"},                                     {42, "Wood"},
    };
    for (const auto& [language, text] : cases) EXPECT_EQ(docs.GetDocFastById(1, language), text) << language;
    // A column the row lacks is an empty text, not the error text.
    EXPECT_EQ(docs.GetDocFastById(4, 0), "");
}

TEST_F(DocModelTest, TheCurrentLanguageIsReadAtEveryCall) {
    // The same model instance answers in both languages, so it must not keep the language it first
    // saw.
    GameInnerSetting::Instance().Language(static_cast<int>(LanguageType::ZH_HK));
    EXPECT_EQ(DocModel::Instance().GetDocFastById(1), "木頭");
    GameInnerSetting::Instance().Language(static_cast<int>(LanguageType::EN_US));
    EXPECT_EQ(DocModel::Instance().GetDocFastById(1), "Wood");
}

TEST_F(DocModelTest, AMissingIdShowsAndLogsTheErrorText) {
    engine::LogCapture log;
    EXPECT_EQ(DocModel::Instance().GetDocFastById(877, 0), "Error Doc Id : 877");
    const auto lines = log.Lines();
    // back() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().severity, engine::LogSeverity::Error);
    EXPECT_EQ(lines.back().text, "Error Doc Id : 877");
    // The row lookup has no error text to offer, so callers must check for null.
    EXPECT_EQ(DocModel::Instance().GetDocById(877), nullptr);
}

TEST_F(DocModelTest, TheFirstRowOfAnIdWins) {
    EXPECT_EQ(DocModel::Instance().GetDocFastById(2, 0), "first");
    ASSERT_NE(DocModel::Instance().GetDocById(2), nullptr);
    EXPECT_EQ(DocModel::Instance().GetDocById(2)->content_chs, "第一");
}

TEST_F(DocModelTest, FormatFillsThePlaceholders) {
    GameInnerSetting::Instance().Language(0);
    const DocModel& docs = DocModel::Instance();
    EXPECT_EQ(docs.GetFormat(3, 25), "25 wood");
    EXPECT_EQ(docs.GetFormat(3, std::string("many")), "many wood");
    // Numbering starts at 0, so three values fill {0} to {2}, and {3} stays in the text as
    // written.
    EXPECT_EQ(docs.GetFormat(5, 1, 2.5f, "three"), "1 and 2.5, three {kept} {3}");
}

TEST_F(DocModelTest, TextsOfSeveralIdsInOrder) {
    GameInnerSetting::Instance().Language(0);
    // The result follows the order of the ids asked for, not that of the table. A missing id keeps
    // its place with the error text, so positions still match the request.
    EXPECT_EQ(DocModel::Instance().GetDocByIds({2, 1, 9999}),
              (std::vector<std::string>{"first", "Wood", "Error Doc Id : 9999"}));
}

TEST(TextFormat, Placeholders) {
    const std::vector<std::string> values = {"a", "b"};
    // Doubled braces give one literal brace. A format such as :N0 or a width such as ,5 is
    // accepted but has no effect. An index past the values, a name or an unclosed brace is left as
    // it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"{0}{1}", "ab"},       {"{1}-{0}-{1}", "b-a-b"}, {"{{0}}", "{0}"}, {"{0:N0}", "a"},
        {"{1,5}", "b"},         {"{2}", "{2}"},           {"{x}", "{x}"},   {"{", "{"},
        {"no values", "no values"}, {"}}{", "}{"},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(FormatText(pattern, values), expected) << pattern;

    // Starts as true so that only the call can turn it false: {5} has no value among the two
    // given.
    bool complete = true;
    FormatText("{0} {5}", values, &complete);
    EXPECT_FALSE(complete);
}
