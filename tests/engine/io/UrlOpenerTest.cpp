/*
 * Checks which addresses the opener accepts and that an accepted one reaches the handler
 * unchanged. The fixture installs a handler that only records addresses, so nothing is started on
 * the desktop, and puts the previous one back afterwards. The last test does without the fixture
 * in order to reach the default handler.
 */
#include "engine/io/UrlOpener.h"

#include "TemporaryFolder.h"
#include "engine/base/LogSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using testing_support::ScopedEnvironment;

class UrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so TearDown must remove it before the fixture is destroyed.
        previous_ = UrlOpener::SetHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override { UrlOpener::SetHandler(std::move(previous_)); }

    std::vector<std::string> opened_;
    UrlOpener::Handler previous_;
};

TEST_F(UrlOpenerTest, HandsAnAddressOnUnchangedAndLogsIt) {
    LogCapture log;
    // Quotes, the semicolon and $(id) would mean something to a shell, so they show whether the
    // address passes through literally.
    const std::string url = "https://example.org/privacy.html?lang=zh&x='a;b'$(id)";
    EXPECT_TRUE(UrlOpener::Open(url));
    EXPECT_EQ(opened_, std::vector<std::string>{url});
    EXPECT_TRUE(log.Contains("OpenURL: " + url));
}

TEST_F(UrlOpenerTest, RefusesWhatIsNoAddress) {
    // Covers texts that look like command options, a missing or malformed scheme, nothing after
    // the colon, and spaces or control characters.
    const char* refused[] = {"", "-h", "--help", "noscheme", ":nothing", "https:", "1http://x",
                             "https://a b", "https://a\nb", "https://a\x7F", "ht tp://x"};
    LogCapture log;
    for (const char* url : refused) {
        EXPECT_FALSE(UrlOpener::IsAcceptable(url)) << url;
        EXPECT_FALSE(UrlOpener::Open(url)) << url;
    }
    EXPECT_TRUE(opened_.empty());
    for (const char* url : {"http://a", "mailto:someone@example.org", "market://details?id=x"}) {
        EXPECT_TRUE(UrlOpener::IsAcceptable(url)) << url;
    }
}

TEST(UrlOpenerDefaultTest, WithoutADesktopNothingIsStarted) {
    // Both variables are removed so that the test finds no desktop even when run inside one.
    ScopedEnvironment x11("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
    EXPECT_TRUE(log.Contains("no desktop"));
}

}  // namespace
}  // namespace engine
