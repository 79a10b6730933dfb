// The boot screen's privacy button opens the privacy page of the player's
// language in the browser.
#include <string>
#include <vector>

#include "BootTest.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/LanguageType.h"
#include "engine/io/UrlOpener.h"

namespace boottest {
namespace {

// Collects the URLs in an opened_ of its own, which hides the base's list of opened screens.
// Returning true from the handler stands for a successful opening.
class PrivacyPageTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        StartServer();
        previous_ = engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so the previous one returns before the
        // fixture goes away.
        engine::UrlOpener::SetHandler(std::move(previous_));
        BootTest::TearDown();
    }

    engine::UrlOpener::Handler previous_;
    std::vector<std::string> opened_;
};

TEST_F(PrivacyPageTest, OpensThePageOfThePlayersLanguage) {
    ASSERT_TRUE(BootToButtons());
    const std::string page = GameSetting::Instance()->PrivacyHOST;
    ASSERT_FALSE(page.empty());
    // One boot serves all three languages: the page must follow the setting at the moment of the
    // tap, giving the endings zh, tw and en in this order.
    for (const LanguageType language : {LanguageType::ZH_CN, LanguageType::ZH_HK, LanguageType::EN_US}) {
        GameInnerSetting::Instance().Language(static_cast<int>(language));
        Tap(Boot_().PrivacyButton);
    }
    EXPECT_EQ((std::vector<std::string>{page + "zh", page + "tw", page + "en"}), opened_);
}

}  // namespace
}  // namespace boottest
