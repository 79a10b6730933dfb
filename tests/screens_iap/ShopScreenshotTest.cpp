// The purchase screens and the desktop's purchase sheet drawn by the window
// renderer (SDL's dummy driver) in each language, written as PNGs under the
// build folder ("screenshots/iap/") for a look, and checked for ink inside the
// boxes a player must read.
#if WOODCARVER_IAP_SCREENSHOTS
#include <gtest/gtest.h>

#include <filesystem>

#include "PurchaseTest.h"
#include "Screenshots.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/object/Transform.h"
#include "engine/host/UiHostDialogs.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/manager/UIMgr.h"
#include "online/iap/SelectPayTypePanel.h"
#include "screens/ScreensSetup.h"
#include "screens/iap/BuyFetarrowPanel.h"
#include "screens/iap/BuyMonthlyPanel.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"

namespace iaptest {
namespace {

// Opens each purchase screen in a drawn window once per language, saves its picture and then
// counts ink in the boxes of the texts a player needs. SetUp starts the window, builds the
// purchase fixture on top of it and keeps the renderer in window. A test opens its panel, calls
// Save, which steps the frames and writes the file, and only then InkIn, which measures the frame
// that is up. The language and the click mask outlive a test, so TearDown puts both back before
// the window stops.
class ShopScreenshot : public PurchaseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string error;
        // The window comes first, so where none can be started the test is skipped before any game
        // object is built.
        if (!shots_.Start(error)) GTEST_SKIP() << error;
        ScreensSetup::RegisterComponents();
        PurchaseTest::SetUp();
        InstallFrameworkHooks();
        window = shots_.Open(*app_, error);
        ASSERT_TRUE(window) << error;
        screenshots::AddAtlases();
        // The language is set before a test opens its panel, so the panel's texts are filled in
        // the language of this run.
        GameInnerSetting::Instance().language = GetParam();
    }

    void TearDown() override {
        GameManager::ClickEventMask = false;
        GameInnerSetting::Instance().language = 1;
        PurchaseTest::TearDown();
        shots_.Stop();
    }

    void Save(const std::string& name) {
        app_->StepFrames(12);  // fades done
        shots_.Save(name, GetParam());
    }

    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object) {
        // An empty frame or a null object counts as no ink, so the caller's EXPECT_GT fails with
        // its own message instead of the helper crashing.
        const engine::FrameImage frame = window->ReadFrame();
        if (frame.empty() || !object) return 0;
        return screenshots::Ink(frame, screenshots::BoxOf(object, frame));
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
};

TEST_P(ShopScreenshot, TheShop) {
    Game().openSeason2 = 1;
    Game().GameInfo->HasWife = true;
    IAPPanel* shop = UIMgr::OpenPanel<IAPPanel>(UILevel::Level2);
    ASSERT_NE(nullptr, shop);
    Save("shop");
    const std::vector<engine::ListCell*> cells = shop->iAPList->ShownCells();
    // This has to be an assert, because cells[0] is read next.
    ASSERT_GE(cells.size(), 5u);
    // The list hands out plain ListCell pointers. The cast gives null for another kind of cell,
    // which the next assert reports.
    auto* first = dynamic_cast<IapItem*>(cells[0]);
    ASSERT_NE(nullptr, first);
    EXPECT_GT(InkIn(first->itemName->gameObject()), 80) << "the product has no name";
    EXPECT_GT(InkIn(first->itemPrice->gameObject()), 40) << "the product has no price";
}

TEST_P(ShopScreenshot, TheMonthlyCard) {
    auto data = std::make_shared<BuyMonthlyPanelData>();
    data->iapItem = Product(1005);
    BuyMonthlyPanel* panel = UIMgr::OpenPanel<BuyMonthlyPanel>(UILevel::Level2, data);
    ASSERT_NE(nullptr, panel);
    Save("monthly_card");
    EXPECT_GT(InkIn(panel->title->gameObject()), 80);
    EXPECT_GT(InkIn(panel->desc->gameObject()), 40) << "the buy button shows no price";
}

TEST_P(ShopScreenshot, TheMatesOffer) {
    ResourcesSystem::Instance()->Wooden = 50;
    BuyFetarrowPanel* panel = UIMgr::OpenPanel<BuyFetarrowPanel>(UILevel::Level3);
    ASSERT_NE(nullptr, panel);
    Save("mate_offer");
    EXPECT_GT(InkIn(panel->itemname->gameObject()), 80);
    EXPECT_GT(InkIn(panel->itemdesc->gameObject()), 80);
}

TEST_P(ShopScreenshot, ThePayMethods) {
    auto data = std::make_shared<SelectPayTypePanelData>();
    data->IapItem = Product(1002);
    SelectPayTypePanel* panel = UIMgr::OpenPanel<SelectPayTypePanel>(UILevel::Level2, data);
    ASSERT_NE(nullptr, panel);
    Save("pay_methods");
    EXPECT_GT(InkIn(panel->content->gameObject()), 80);
    // Both sides must agree in every language: for parameter 2 the button has to be active, for
    // any other parameter it has to be inactive.
    EXPECT_EQ(GetParam() == 2, panel->myCardPay->gameObject()->activeSelf());
}

TEST_P(ShopScreenshot, TheDesktopsPurchaseSheet) {
    engine::host::UiHostDialogs dialogs([] { return GetParam(); });
    bool answered = false;
    // The callback ignores the choice it is given, so the test proves that an answer came but not
    // which one. The flag is captured by reference, so the sheet must be gone before the test
    // returns.
    dialogs.AskPurchase(engine::host::kStorePurchase, "woodcarver.wood.small",
                        [&answered](engine::host::PurchaseChoice) { answered = true; });
    ASSERT_NE(nullptr, dialogs.Showing());
    Save("purchase_sheet");
    engine::Transform* title = dialogs.Showing()->transform()->Find("Box/Title");
    ASSERT_NE(nullptr, title);
    engine::Transform* fail = dialogs.Showing()->transform()->Find("Box/FailBtn");
    ASSERT_NE(nullptr, fail);
    engine::Destroy(dialogs.Showing());
    // The sheet gets one frame after Destroy to go away and send its answer before the flag is
    // read.
    app_->StepFrames(1);
    EXPECT_TRUE(answered) << "a sheet closed unanswered answers as cancelled";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, ShopScreenshot, screenshots::AllLanguages());

}  // namespace
}  // namespace iaptest
#endif
