// The backyard with the merchant's line, the cutting view with its countdown
// left behind, and the merchant's shop with an offer's sheet, drawn by the
// window renderer (SDL's dummy driver) in each language, written as PNGs
// under the build folder ("screenshots/backyard/") and checked for the words a player
// must see inside their boxes.
#if WOODCARVER_BACKYARD_SCREENSHOTS
#include <filesystem>

#include "BackyardTest.h"
#include "Screenshots.h"
#include "core/scenes/NPCType.h"
#include "core/scenes/ScenesManager.h"
#include "core/tables/RandomDraw.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/events/KEventSystem.h"
#include "online/bridge/AdManager.h"
#include "framework/manager/UIMgr.h"
#include "screens/backyard/WorkPanel.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopPanel.h"

namespace backyardtest {
namespace {

class BackyardScreenshot : public BackyardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string error;
        if (!shots_.Start(error)) GTEST_SKIP() << error;
        SetLanguage(GetParam());
        BackyardTest::SetUp();
        window = shots_.Open(*app_, error);
        ASSERT_TRUE(window) << error;
        screenshots::AddAtlases();
        SetLanguage(GetParam());
    }

    void TearDown() override {
        BackyardTest::TearDown();
        shots_.Stop();
    }

    void Save(const std::string& name) { shots_.Save(name, GetParam()); }
    // Pixels of ink inside a UI object's box against the colour of its corner.
    int InkIn(engine::GameObject* object) { return shots_.InkIn(object); }

    engine::SdlWindowRenderer* window = nullptr;

private:
    screenshots::ScreenshotWindow shots_;
};

TEST_P(BackyardScreenshot, TheBackyardWithTheMerchantsGreetingAndTheCuttingView) {
    RandomDraw::SetSource([](int low, int) { return low; });  // he greets
    SetVisitor(Merchant({1, 2, 9}));
    WorkPanel& panel = OpenBackyard();
    StepSeconds(2.2);
    Save("backyard_merchant");
    {
        // The place is drawn beside the bubble's world-space canvas, which names its camera.
        const engine::Camera* camera = ScenesManager::Existing()->GetSceneCamera(2);
        ASSERT_TRUE(camera);
        const engine::Vector3 merchant =
            camera->WorldToScreenPoint(ScenesManager::Existing()->GetBusinessman()->position());
        const engine::FrameImage frame = window->ReadFrame();
        const engine::Rgba drawn = frame.At(static_cast<int>(merchant.x), static_cast<int>(merchant.y));
        EXPECT_GT(drawn.r + drawn.g + drawn.b, 60) << "the merchant is not drawn";
    }
    EXPECT_GT(InkIn(panel.collectWooden->gameObject()), 80) << "the chop button has no caption";
    EXPECT_GT(InkIn(panel.backBtn->gameObject()), 60) << "the way home has no caption";

    TapOn(panel.collectWooden->gameObject());
    StepSeconds(0.3);
    Save("backyard_cutting");
    EXPECT_GT(InkIn(panel.backCutBtn->gameObject()), 60) << "the leave button has no caption";

    // After the whole pile: the countdown to its regrowth.
    for (int i = 0; i < 3; ++i) {
        TapOn(panel.cutBtn->gameObject());
        Answered();
        StepSeconds(1.0);
    }
    Step(2);
    ASSERT_TRUE(panel.timerecovery->activeSelf());
    Save("backyard_regrowth");
    EXPECT_GT(InkIn(panel.nexttime->gameObject()), 60) << "the countdown is not drawn";
}

TEST_P(BackyardScreenshot, TheShopWithAnOffersSheet) {
    RandomDraw::SetSource([](int, int high) { return high - 1; });
    SetVisitor(Merchant({1, 3, 9, 5}));
    OpenBackyard();
    KEventSystem::SendEvent(GameSystemEvents::SceneButtonClick, engine::Payload{NPCType::Businessman});
    StepSeconds(0.6);
    ShopPanel* shop = UIMgr::GetPanel<ShopPanel>();
    ASSERT_TRUE(shop);
    auto* row = dynamic_cast<MultiDataItem*>(shop->listView->ShownCellByItemIndex(0));
    ASSERT_TRUE(row);
    auto* cell = dynamic_cast<ShopItem*>(row->items[2].Get());
    TapOn(cell->gameObject());
    StepSeconds(0.8);
    EXPECT_TRUE(AdManager::Instance() && AdManager::Instance()->IsReady());
    EXPECT_GT(Game().buygoodstimes, 0);
    EXPECT_EQ(60, Resources().Wooden);
    Save("shop_sheet");
    EXPECT_GT(InkIn(cell->itemName->gameObject()), 40) << "the offer has no name";
    EXPECT_GT(InkIn(shop->itemName->gameObject()), 60) << "the sheet has no name";
    EXPECT_GT(InkIn(shop->adBuyBtn->gameObject()), 60) << "the advertisement purchase has no caption";
    EXPECT_GT(InkIn(shop->desc->gameObject()), 60) << "the price is not drawn: '" << shop->desc->text() << "'";
}

INSTANTIATE_TEST_SUITE_P(Languages, BackyardScreenshot, screenshots::AllLanguages(), screenshots::LanguageCaseName);

}  // namespace
}  // namespace backyardtest
#endif
