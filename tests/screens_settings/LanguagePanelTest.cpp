// The language chooser: each language restarts the game into its own texts;
// choosing the language in use, cancelling the box or closing the chooser
// changes nothing.
#include <string>

#include "SettingsTest.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "engine/ui/graphics/Text.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBox.h"
#include "online/boot/UIRoot.h"

namespace settingstest {
namespace {

// The document id of the question asked before the language changes.
constexpr int kConfirmDoc = 851;

// Finds the title by its path in the panel's tree. A missing node or text gives an empty string,
// so the comparison fails instead of the test crashing.
std::string PanelTitle(SettingPanel& panel) {
    engine::Transform* title = panel.transform()->Find("Card/Title");
    engine::Text* text = title ? title->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "";
}

class LanguagePanelTest : public SettingsTest {
protected:
    LanguagePanel* OpenChooser(SettingPanel& panel) {
        Press(panel.languageBtn.Get());
        LanguagePanel* chooser = panel.choosePanel.Get();
        // EXPECT is used because ASSERT needs a function that returns void. A chooser that is
        // missing comes back as null, so callers still assert on it.
        EXPECT_TRUE(chooser && chooser->gameObject()->activeSelf()) << "the chooser did not show";
        return chooser;
    }
    // Reads the buttons in langBtnList order. A missing button counts as not choosable, just like
    // a greyed one.
    static std::vector<bool> Choosable(const LanguagePanel& chooser) {
        std::vector<bool> states;
        for (const auto& button : chooser.langBtnList) states.push_back(button && button->interactable());
        return states;
    }
};

TEST_F(LanguagePanelTest, EachLanguageRestartsTheGameIntoItsTexts) {
    struct Case {
        // A pointer to member rather than to a button, because each pass works on a chooser that
        // belongs to a newly started game.
        engine::Ref<engine::Button> LanguagePanel::*button;
        LanguageType language;
        const char* title;
    };
    // The first start speaks simplified Chinese, so English comes first.
    const Case cases[] = {{&LanguagePanel::language1Btn, LanguageType::EN_US, "Settings"},
                          {&LanguagePanel::language3Btn, LanguageType::ZH_HK, "設置"},
                          {&LanguagePanel::language2Btn, LanguageType::ZH_CN, "设置"}};
    StartAsGuest();
    // The passes build on one another: each starts in the language that the one before it left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        SettingPanel* panel = OpenSettings();
        ASSERT_TRUE(panel);
        LanguagePanel* chooser = OpenChooser(*panel);
        ASSERT_TRUE(chooser);
        // Picking a language asks nothing yet; the OK button brings up the question.
        Press((chooser->*c.button).Get());
        Press(chooser->langOKBtn.Get());
        EXPECT_EQ(Doc(kConfirmDoc), MessageText());
        AnswerMessage(true);
        // Read before waiting for the restart, so the new value has to be in the settings by the
        // time the box is answered.
        EXPECT_EQ(static_cast<int>(c.language), GameInnerSetting::Instance().Language()) << "stored at once";

        ASSERT_TRUE(WaitRestarted());
        // Read between the two waits, while the new root is there but the game may not have
        // finished starting.
        EXPECT_EQ(1, UIRoot::Instance()->restartGame);
        ASSERT_TRUE(WaitStarted());
        // Compares the text fetched for an explicit language with the one the game now uses by
        // itself.
        EXPECT_EQ(DocModel::Instance().GetDocFastById(kConfirmDoc, static_cast<int>(c.language)), Doc(kConfirmDoc));
        panel = OpenSettings();
        ASSERT_TRUE(panel);
        // The titles are written out in the cases, so this also catches a wrong text that two
        // lookups in the same table would agree on.
        EXPECT_EQ(c.title, PanelTitle(*panel));
        EXPECT_EQ(GameInnerSetting::Instance().LanguageString(), panel->languageName->text());
        UIMgr::ClosePanel("SettingPanel");
        app_->StepFrames(1);
    }
}

TEST_F(LanguagePanelTest, ConfirmingTheLanguageInUseOnlyClosesTheChooser) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    LanguagePanel* chooser = OpenChooser(*panel);
    ASSERT_TRUE(chooser);
    // The second entry belongs to language2Btn, the button that chooses simplified Chinese.
    EXPECT_EQ((std::vector<bool>{true, false, true, true}), Choosable(*chooser)) << "simplified Chinese is greyed";

    // Another choice, then back to the one in use.
    Press(chooser->language1Btn.Get());
    Press(chooser->language2Btn.Get());
    // Kept to compare addresses: a restart would put another root in its place.
    const UIRoot* before = UIRoot::Instance();
    Press(chooser->langOKBtn.Get());
    // No text means that no question was asked.
    EXPECT_EQ("", MessageText());
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    // A restart does not happen within the press itself, so a few frames are run before concluding
    // that there was none.
    app_->StepFrames(10);
    EXPECT_EQ(before, UIRoot::Instance()) << "no restart";
}

TEST_F(LanguagePanelTest, TheFourthButtonChoosesSimplifiedChineseAndGreysOnlyItself) {
    StartAsGuest();
    // Set directly, without a restart, so that the chooser opens on English and simplified Chinese
    // is a real change.
    GameInnerSetting::Instance().Language(static_cast<int>(LanguageType::EN_US));
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    LanguagePanel* chooser = OpenChooser(*panel);
    ASSERT_TRUE(chooser);
    EXPECT_EQ((std::vector<bool>{false, true, true, true}), Choosable(*chooser));
    // The template keeps the fourth button hidden (it would read as a second
    // simplified Chinese); its handler is there all the same.
    chooser->OnLanguage4BtnClick();
    EXPECT_EQ(LanguageType::ZH_CN, chooser->_LanguageType);
    // Greying follows the button pressed, not the language: the second button also stands for
    // simplified Chinese, yet it stays choosable.
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), Choosable(*chooser));
}

TEST_F(LanguagePanelTest, CancellingTheBoxOrClosingTheChooserKeepsTheLanguage) {
    StartAsGuest();
    SettingPanel* panel = OpenSettings();
    ASSERT_TRUE(panel);
    const int language = GameInnerSetting::Instance().Language();
    LanguagePanel* chooser = OpenChooser(*panel);
    ASSERT_TRUE(chooser);
    Press(chooser->language1Btn.Get());
    Press(chooser->langOKBtn.Get());
    const UIRoot* before = UIRoot::Instance();
    AnswerMessage(false);
    app_->StepFrames(10);
    // Until the box is confirmed, the choice lives in the chooser alone and the stored language is
    // untouched.
    EXPECT_EQ(language, GameInnerSetting::Instance().Language());
    EXPECT_EQ(before, UIRoot::Instance());

    Press(chooser->chooseClose.Get());
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    // Shown again, it starts from the language in use.
    chooser = OpenChooser(*panel);
    ASSERT_TRUE(chooser);
    // English was picked before the chooser closed, and that choice must not survive.
    EXPECT_EQ(static_cast<LanguageType>(language), chooser->_LanguageType);
}

}  // namespace
}  // namespace settingstest
