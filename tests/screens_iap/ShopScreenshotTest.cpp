// The purchase screens and the desktop's purchase sheet drawn by the window
// renderer (SDL's dummy driver) in each language, written as PNGs under the
// build folder ("screenshots/") for a look, and checked for ink inside the
// boxes a player must read.
#if WOODCARVER_IAP_SCREENSHOTS
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PurchaseTest.h"
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/localisation/InstallFrameworkHooks.h"
#include "core/settings/GameInnerSetting.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/object/Transform.h"
#include "engine/host/UiHostDialogs.h"
#include "engine/render/SdlSession.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/manager/KUIManager.h"
#include "framework/manager/UIMgr.h"
#include "online/iap/SelectPayTypePanel.h"
#include "screens/ScreensSetup.h"
#include "screens/iap/BuyFetarrowPanel.h"
#include "screens/iap/BuyMonthlyPanel.h"
#include "screens/iap/IAPPanel.h"
#include "screens/iap/IapItem.h"

namespace iaptest {
namespace {

struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

class ShopScreenshot : public PurchaseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        session_ = engine::SdlSession::Acquire(error);
        if (!session_) GTEST_SKIP() << "SDL cannot start even its dummy video driver: " << error;
        ScreensSetup::RegisterComponents();
        PurchaseTest::SetUp();
        InstallFrameworkHooks();
        engine::SdlWindowOptions options;
        options.width = 750;
        options.height = 1334;
        options.hidden = true;
        window = engine::InstallSdlWindow(*app_, options);
        ASSERT_TRUE(window) << "the offscreen window did not open";
        ASSERT_TRUE(window->fonts()) << window->fontError();
        engine::GameObject* atlases = engine::GameObject::Create("Atlases");
        atlases->AddComponent<AtlasManager>();
        engine::DontDestroyOnLoad(atlases);
        GameInnerSetting::Instance().language = GetParam();
    }

    void TearDown() override {
        GameManager::ClickEventMask = false;
        GameInnerSetting::Instance().language = 1;
        PurchaseTest::TearDown();
        session_.reset();
    }

    static std::string LanguageName() {
        static const char* names[] = {"en", "zh_cn", "zh_hk"};
        return names[GetParam()];
    }

    void Save(const std::string& name) {
        app_->StepFrames(12);  // fades done
        const auto folder = std::filesystem::path(WOODCARVER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + "_" + LanguageName() + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file)) << file;
    }

    static PixelBox BoxOf(engine::GameObject* object, const engine::Camera* camera) {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x), static_cast<int>(high.y)};
    }

    // Pixels of a text's ink against the colour of its box's corner.
    int InkIn(engine::GameObject* object, const engine::Camera* camera = nullptr) {
        if (!camera) camera = KUIManager::Instance()->UICamera();
        const engine::FrameImage frame = window->ReadFrame();
        if (frame.empty() || !object) return 0;
        const PixelBox box = BoxOf(object, camera);
        const engine::Rgba paper = frame.At(box.left + 1, box.bottom + 1);
        int count = 0;
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const engine::Rgba p = frame.At(x, y);
                count += std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 200 ? 1 : 0;
            }
        }
        return count;
    }

    engine::SdlWindowRenderer* window = nullptr;

private:
    std::shared_ptr<engine::SdlSession> session_;
};

TEST_P(ShopScreenshot, TheShop) {
    Game().openSeason2 = 1;
    Game().GameInfo->HasWife = true;
    IAPPanel* shop = UIMgr::OpenPanel<IAPPanel>(UILevel::Level2);
    ASSERT_NE(nullptr, shop);
    Save("shop");
    const std::vector<engine::ListCell*> cells = shop->iAPList->ShownCells();
    ASSERT_GE(cells.size(), 5u);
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
    EXPECT_EQ(GetParam() == 2, panel->myCardPay->gameObject()->activeSelf());
}

TEST_P(ShopScreenshot, TheDesktopsPurchaseSheet) {
    engine::host::UiHostDialogs dialogs([] { return GetParam(); });
    bool answered = false;
    dialogs.AskPurchase(engine::host::kStorePurchase, "woodcarver.wood.small",
                        [&answered](engine::host::PurchaseChoice) { answered = true; });
    ASSERT_NE(nullptr, dialogs.Showing());
    Save("purchase_sheet");
    engine::Transform* title = dialogs.Showing()->transform()->Find("Box/Title");
    ASSERT_NE(nullptr, title);
    engine::Transform* fail = dialogs.Showing()->transform()->Find("Box/FailBtn");
    ASSERT_NE(nullptr, fail);
    engine::Destroy(dialogs.Showing());
    app_->StepFrames(1);
    EXPECT_TRUE(answered) << "a sheet closed unanswered answers as cancelled";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, ShopScreenshot, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace iaptest
#endif
