/*
 * Opens the web view panel on pages from a loopback server and checks which of its parts show
 * while loading, after a good answer, after another status and after a failed load. The server
 * listens on its own thread while the tests pump the game on theirs until the view stops loading.
 * Addresses passed to the browser land in a list, so a test can tell a shown page from one that
 * was held back. The fixture closes the panel before it stops the server.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "BridgeTest.h"
#include "engine/core/object/GameObject.h"
#include "engine/host/WebView.h"
#include "engine/net/HttpClient.h"
#include "framework/manager/UIMgr.h"
#include "online/webview/WebViewPanel.h"

namespace bridgetest {
namespace {

// The notice pages on a loopback server of the test's own.
class WebViewPanelTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        pages_.Get("/notice_cn.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>notice</html>", "text/html");
        });
        // The redirect points away from the loopback server. The tests expect it to count as a
        // status other than success, with nothing opened.
        pages_.Get("/notice_moved.html", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "https://example.org/");
        });
        // One request per connection, so stopping waits for no idle one.
        pages_.set_keep_alive_max_count(1);
        // The system picks a free port, so runs side by side do not collide. Binding comes before
        // listening because Page needs the number.
        port_ = pages_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        listener_ = std::thread([this] { pages_.listen_after_bind(); });
        while (!pages_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Replaces the opener with one that records the address, so no test starts a real browser.
        engine::host::WebView::SetOpener([this](const std::string& url) { opened_.push_back(url); });
    }

    void TearDown() override {
        // The panel goes first, so no load is under way when the server stops.
        UIMgr::ClosePanel<WebViewPanel>();
        Step();
        BridgeTest::TearDown();
        // stop makes the listening call return. Joining before it would wait forever, and a thread
        // still joinable when destroyed ends the program.
        pages_.stop();
        listener_.join();
    }

    std::string Page(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

    WebViewPanel* Open(const std::string& url) {
        auto data = std::make_shared<WebViewPanelData>();
        data->Url = url;
        WebViewPanel* panel = UIMgr::OpenPanel<WebViewPanel>(UILevel::Level2, data);
        EXPECT_NE(nullptr, panel);
        return panel;
    }

    // Waits for the end of loading, good or bad, so callers still have to check which parts show.
    bool Settled(WebViewPanel* panel) {
        return Pump([panel] { return !panel->webView().isLoading(); });
    }

public:
    // Which parts show: loading, page, reload button, error text.
    struct Parts {
        bool loading, page, reload, error;
        // Compares all four flags, so a test also fails when a part shows that should not.
        bool operator==(const Parts&) const = default;
    };
    static Parts PartsOf(WebViewPanel* panel) {
        // A missing component counts as hidden, so the comparison fails instead of crashing.
        auto active = [](engine::Component* c) { return c && c->gameObject()->activeSelf(); };
        return {panel->loadingCricle->activeSelf(), active(panel->content.Get()), active(panel->reloadBtn.Get()),
                active(panel->errMsg.Get())};
    }

protected:
    httplib::Server pages_;
    std::thread listener_;
    int port_ = 0;
    std::vector<std::string> opened_;
};

// Lets a failed comparison print the four flags by name.
std::ostream& operator<<(std::ostream& out, const WebViewPanelTest::Parts& p) {
    return out << "loading " << p.loading << " page " << p.page << " reload " << p.reload << " error " << p.error;
}

TEST_F(WebViewPanelTest, APageThatAnswersShowsAndOpensInTheBrowser) {
    WebViewPanel* panel = Open(Page("notice_cn.html"));
    ASSERT_TRUE(panel);
    // Read straight after opening, before anything is pumped, so the load cannot have finished
    // yet.
    EXPECT_EQ((Parts{true, false, false, false}), PartsOf(panel)) << "loading";
    EXPECT_EQ(static_cast<int>(UILevel::Level2), panel->UILayerType());
    ASSERT_TRUE(Settled(panel));
    EXPECT_EQ((Parts{false, true, false, false}), PartsOf(panel));
    EXPECT_NE(std::string::npos, panel->address->text().find(Page("notice_cn.html")));
    EXPECT_EQ((std::vector<std::string>{Page("notice_cn.html")}), opened_);
}

TEST_F(WebViewPanelTest, AnotherStatusKeepsThePageHiddenAndOffersAReload) {
    // The first name has no handler, so the server answers 404; the second answers 302. Both are
    // answers, so the reload button shows but the error text does not.
    for (const char* name : {"notice_missing.html", "notice_moved.html"}) {
        WebViewPanel* panel = Open(Page(name));
        ASSERT_TRUE(panel && Settled(panel));
        EXPECT_EQ((Parts{false, false, true, false}), PartsOf(panel)) << name;
        UIMgr::ClosePanel<WebViewPanel>();
        Step();
    }
    EXPECT_TRUE(opened_.empty());
}

TEST_F(WebViewPanelTest, ALoadErrorShowsTheMessageAndReloadTriesAgain) {
    // Nothing is expected to listen on port 1, so the connection itself fails. That is what brings
    // up the error text beside the reload button.
    const std::string unreachable = "http://127.0.0.1:1/notice_cn.html";
    WebViewPanel* panel = Open(unreachable);
    ASSERT_TRUE(panel && Settled(panel));
    EXPECT_EQ((Parts{false, false, true, true}), PartsOf(panel));
    EXPECT_FALSE(panel->errMsg->text().empty());

    // Changes the address in the data the panel already holds. The reload succeeds only because it
    // reads that address again.
    panel->mData->Url = Page("notice_cn.html");
    panel->OnReloadBtnClick();
    EXPECT_EQ((Parts{true, false, false, false}), PartsOf(panel)) << "loading again";
    ASSERT_TRUE(Settled(panel));
    EXPECT_EQ((Parts{false, true, false, false}), PartsOf(panel));
}

TEST_F(WebViewPanelTest, OnlyWebAddressesLoad) {
    WebViewPanel* panel = Open("file:///etc/passwd");
    ASSERT_TRUE(panel);
    // Checked without waiting: the address is turned down while the panel opens, and no load
    // starts.
    EXPECT_EQ((Parts{false, false, true, true}), PartsOf(panel));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(WebViewPanelTest, ClosingByButtonOrByThePageDestroysThePanelAndItsLoad) {
    WebViewPanel* panel = Open(Page("notice_cn.html"));
    ASSERT_TRUE(panel);
    panel->OnCloseBtnClick();
    Step();
    EXPECT_EQ(nullptr, UIMgr::GetPanel<WebViewPanel>());
    // Extra frames give a load that outlived the panel the chance to open its page, which would
    // show in opened_.
    Step(3);
    EXPECT_TRUE(opened_.empty()) << "the load went with the panel";

    panel = Open(Page("notice_cn.html"));
    ASSERT_TRUE(panel && Settled(panel));
    // This time the page asks for the close, and the panel has to go the same way as with the
    // button.
    EXPECT_TRUE(panel->webView().RequestClose());
    Step();
    EXPECT_EQ(nullptr, UIMgr::GetPanel<WebViewPanel>());
}

}  // namespace
}  // namespace bridgetest
