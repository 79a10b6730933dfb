// The boot screen's own reactions to the pointer: the privacy button opens the
// privacy page of the player's language in the browser, and every release of
// the pointer plays the tap ripple where it was lifted.
#include <string>
#include <vector>

#include "BootTest.h"
#include "core/settings/GameInnerSetting.h"
#include "core/settings/GameSetting.h"
#include "core/settings/LanguageType.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/io/UrlOpener.h"

namespace boottest {
namespace {

// Swaps the URL handler for one that records, so no browser opens. Its opened_ hides the base's
// list of the same name: URLs land here, opened screens there.
class BootPointerTest : public BootTest {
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
        // Put back before the base tears down: the handler captures this fixture and must not
        // outlive it.
        engine::UrlOpener::SetHandler(std::move(previous_));
        BootTest::TearDown();
    }

    engine::UrlOpener::Handler previous_;
    std::vector<std::string> opened_;
};

TEST_F(BootPointerTest, ThePrivacyButtonOpensThePageOfThePlayersLanguage) {
    ASSERT_TRUE(BootToButtons());
    const std::string page = GameSetting::Instance()->PrivacyHOST;
    ASSERT_FALSE(page.empty());
    // Language is changed on the running boot screen, so each tap has to read the current setting.
    // The order here fixes the order of the expected list: zh, tw, en.
    for (const LanguageType language : {LanguageType::ZH_CN, LanguageType::ZH_HK, LanguageType::EN_US}) {
        GameInnerSetting::Instance().Language(static_cast<int>(language));
        Tap(Boot_().PrivacyButton);
    }
    EXPECT_EQ((std::vector<std::string>{page + "zh", page + "tw", page + "en"}), opened_);
}

TEST_F(BootPointerTest, EveryReleaseOfThePointerPlaysTheRippleWhereItWasLifted) {
    ASSERT_TRUE(BootToButtons());
    engine::Animator* ripple = Boot_().ScreenClick.Get();
    ASSERT_TRUE(ripple);
    // The baseline: without it, a ripple already in its click state would pass the later check
    // with no tap at all.
    EXPECT_FALSE(ripple->GetCurrentAnimatorStateInfo().IsName("click"));
    const engine::Vector3 before = ripple->transform()->position();

    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({60, 300}).Wait(2));
    app_->StepFrames(3);
    EXPECT_TRUE(ripple->GetCurrentAnimatorStateInfo().IsName("click"));
    const engine::Vector3 first = ripple->transform()->position();
    EXPECT_FALSE(first.x == before.x && first.y == before.y) << "the ripple moved to the tap";

    // On the 750 wide screen, 60 and 690 lie equally far from the left and right edges. The height
    // stays 300, so only x has to grow.
    engine::InputSystem::For(*app_).Play(engine::InputScript().Tap({690, 300}).Wait(2));
    app_->StepFrames(3);
    EXPECT_GT(ripple->transform()->position().x, first.x) << "and to the next one";
    EXPECT_TRUE(opened_.empty()) << "no button was under either tap";
}

}  // namespace
}  // namespace boottest
