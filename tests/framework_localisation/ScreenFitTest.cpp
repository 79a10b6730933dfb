/*
 * Checks how backgrounds and cameras adapt to the screen shape. Most tests walk a table of
 * resolutions, set the screen, build an object and compare its rectangle, scale or camera size.
 * Background fields are set while the object is inactive, because the layout is applied on waking;
 * the camera fit is applied by an application step. The screen has to be set before either
 * happens.
 */
#include <string>
#include <vector>

#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "framework/localisation/BGRectLayout.h"
#include "framework/localisation/CameraAdapt.h"
#include "framework/localisation/FullScreenBackground.h"
#include "framework/localisation/SpriteRef.h"
#include "framework_localisation/LocalisationTest.h"

namespace localisationtest {
namespace {

// The flag is the expected answer for height / width >= 1334 / 750, about 1.7787. 1920 / 1080 is
// 1.7778 and just misses it, and 1334 / 751 is 1.7763, so one extra pixel of width turns a tall
// screen into an ordinary one.
struct ScreenCase {
    int width;
    int height;
    bool tall;
};

// Portrait phones from 16:9 up; 1334 high by 750 wide is the shortest tall screen.
const ScreenCase kScreens[] = {
    {750, 1334, true}, {1080, 1920, false}, {720, 1280, false}, {1125, 2436, true},
    {1080, 2340, true}, {1536, 2048, false}, {1334, 750, false}, {751, 1334, false},
};

// Names the resolution in failure messages, for example 750x1334.
std::string Label(const ScreenCase& screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

class ScreenFitTest : public LocalisationTest {
protected:
    // A background under construction: anchors and fields first, then it wakes.
    struct Background {
        engine::GameObject* object;
        engine::RectTransform* rect;
        BGRectLayout* layout;
    };
    // Returns an inactive object, so callers can still set fields or add a fitter before waking
    // it. The pointers belong to the object and are invalid once it is destroyed.
    Background MakeBackground(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
        engine::GameObject* object = Dormant("Background");
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        // Offsets are measured from the anchors, so they are zeroed after the anchors are placed;
        // any offset seen later then comes from the layout.
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        return {object, rect, object->AddComponent<BGRectLayout>()};
    }
};

TEST_F(ScreenFitTest, TallScreenIsAtLeastTheRatioOf1334By750) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(Label(screen));
        SetScreen(screen.width, screen.height);
        EXPECT_EQ(BGRectLayout::IsTallScreen(), screen.tall);
    }
}

TEST_F(ScreenFitTest, ScaledBackgroundGrowsOnlyWhenCentredOnATallScreen) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(Label(screen));
        SetScreen(screen.width, screen.height);
        Background centred = MakeBackground({0.5f, 0.5f}, {0.5f, 0.5f});
        centred.layout->Scale = true;
        // The stretched twin has the same Scale flag and screen, which leaves the anchors as the
        // sole reason it stays at 1 while the centred one grows to 1.3.
        Background stretched = MakeBackground({0, 0}, {1, 1});
        stretched.layout->Scale = true;
        centred.object->SetActive(true);
        stretched.object->SetActive(true);

        EXPECT_FLOAT_EQ(centred.rect->localScale().x, screen.tall ? 1.3f : 1.0f);
        EXPECT_FLOAT_EQ(centred.rect->localScale().z, screen.tall ? 1.3f : 1.0f);
        EXPECT_FLOAT_EQ(stretched.rect->localScale().x, 1.0f);
        // Scaling never touches the offsets.
        EXPECT_FLOAT_EQ(stretched.rect->offsetMax().y, 0.0f);
        engine::DestroyImmediate(centred.object);
        engine::DestroyImmediate(stretched.object);
    }
}

TEST_F(ScreenFitTest, FitterTakesTheTallRatioBeforeAnyInset) {
    // The bar height is set so that an inset would show up: without a fitter, the same stretched
    // anchors on a tall screen would move the top by 40.
    FrameworkHooks::SetStateBarHeight([] { return 40; });
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(Label(screen));
        SetScreen(screen.width, screen.height);
        Background background = MakeBackground({0, 0}, {1, 1});
        auto* fitter = background.object->AddComponent<engine::AspectRatioFitter>();
        // A starting ratio unlike the tall one shows both outcomes: replaced on tall screens, kept
        // at 0.5 on the others.
        fitter->SetAspectRatio(0.5f);
        background.object->SetActive(true);
        EXPECT_FLOAT_EQ(fitter->aspectRatio(), screen.tall ? 2.165333f : 0.5f);
        EXPECT_FLOAT_EQ(background.rect->offsetMax().y, 0.0f);
        engine::DestroyImmediate(background.object);
    }
}

// The inset pushes the edges outwards by the bar height: 40 on the upper offset raises the top and
// -40 on the lower one drops the bottom. Each ignore flag cancels its own edge and leaves the
// other alone.
TEST_F(ScreenFitTest, StretchedBackgroundReachesUnderTheStatusBarOnTallScreens) {
    FrameworkHooks::SetStateBarHeight([] { return 40; });
    const struct {
        const char* label;
        bool ignoreTop;
        bool ignoreBottom;
        float top;
        float bottom;
    } cases[] = {
        {"both edges", false, false, 40, -40},
        {"top ignored", true, false, 0, -40},
        {"bottom ignored", false, true, 40, 0},
        {"both ignored", true, true, 0, 0},
    };
    for (const ScreenCase& screen : kScreens) {
        SetScreen(screen.width, screen.height);
        for (const auto& c : cases) {
            SCOPED_TRACE(Label(screen) + " " + c.label);
            Background background = MakeBackground({0, 0}, {1, 1});
            background.layout->IgnoreTop = c.ignoreTop;
            background.layout->IgnoreBottom = c.ignoreBottom;
            background.object->SetActive(true);
            // On a screen that is not tall all four flag combinations come out as zero.
            EXPECT_FLOAT_EQ(background.rect->offsetMax().y, screen.tall ? c.top : 0.0f);
            EXPECT_FLOAT_EQ(background.rect->offsetMin().y, screen.tall ? c.bottom : 0.0f);
            engine::DestroyImmediate(background.object);
        }
    }
}

TEST_F(ScreenFitTest, BackgroundNotStretchedAcrossIsNotInset) {
    FrameworkHooks::SetStateBarHeight([] { return 40; });
    // The screen is still the default 750 x 1334, which counts as tall, so the right anchor at 0.5
    // is what prevents the inset.
    Background background = MakeBackground({0, 0}, {0.5f, 1});
    background.object->SetActive(true);
    EXPECT_FLOAT_EQ(background.rect->offsetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(background.rect->offsetMin().y, 0.0f);
}

TEST_F(ScreenFitTest, BackgroundFieldsComeFromTheTemplate) {
    FrameworkHooks::SetStateBarHeight([] { return 30; });
    app->resources().AddTemplate("UI/Backdrop", R"({
        "name": "Backdrop",
        "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "BGRectLayout", "fields": {"IgnoreTop": true}}
        ]})");
    // Instantiating wakes the object with its template fields in place, so no step is needed. With
    // IgnoreTop set and a bar of 30, the top stays at 0 and the bottom goes to -30.
    engine::GameObject* backdrop = engine::Instantiate(app->resources().LoadTemplate("UI/Backdrop"));
    ASSERT_NE(backdrop, nullptr);
    auto* rect = backdrop->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->offsetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, -30.0f);
}

TEST_F(ScreenFitTest, FullScreenBackgroundCoversPastTheEdgesOnWakeAndStart) {
    engine::GameObject* object = Dormant("Cover");
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->Stretch();
    object->AddComponent<FullScreenBackground>();
    // Waking alone already applies the offsets and the scale, before any frame has run.
    object->SetActive(true);
    EXPECT_FLOAT_EQ(rect->offsetMax().y, 66.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, -66.0f);
    EXPECT_FLOAT_EQ(rect->localScale().y, 3.3333333f);

    // Whatever moved it between waking and starting is undone at the start.
    rect->SetOffsetMax({0, 0});
    rect->SetLocalScale({1, 1, 1});
    app->Step();
    EXPECT_FLOAT_EQ(rect->offsetMax().y, 66.0f);
    EXPECT_FLOAT_EQ(rect->localScale().x, 3.3333333f);
}

TEST_F(ScreenFitTest, CameraTakesTheFirstAspectRangeThatHoldsTheScreen) {
    // The order matters, because the ranges overlap and the search stops at the first match. The
    // aspect is width / height: 1125 / 2436 is 0.4618, which both of the first two ranges hold,
    // and the camera gets size 7 rather than 6.
    const std::vector<CameraParam> params{
        {7, 0, 0.40f, 0.50f},   // tall phones
        {6, 0, 0.45f, 0.60f},   // overlaps the first: the first wins in 0.45..0.50
        {5, 0, 0.70f, 0.80f},   // tablets
    };
    const struct {
        int width;
        int height;
        float size;  // 9: left as it was
    } cases[] = {
        {1125, 2436, 7},  // 0.4618
        {1080, 2160, 7},  // 0.5, the upper end is included
        {1080, 1920, 6},  // 0.5625
        {1536, 2048, 5},  // 0.75
        {1200, 1920, 9},  // 0.625, in no range
        {750, 1334, 6},   // 0.5622
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetScreen(c.width, c.height);
        engine::GameObject* object = engine::GameObject::Create("SceneCamera");
        auto* camera = object->AddComponent<engine::Camera>();
        // 9 is used by none of the ranges, so finding it afterwards means that the camera was left
        // untouched, as for 1200 x 1920.
        camera->SetOrthographicSize(9);
        object->AddComponent<CameraAdapt>()->cameraParams = params;
        app->Step();
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        // The component finds the camera on its own object without being given a reference.
        EXPECT_EQ(object->GetComponent<CameraAdapt>()->myCamera.Get(), camera);
        engine::DestroyImmediate(object);
    }
}

TEST_F(ScreenFitTest, CameraFitUsesTheReferencedCameraAndSurvivesHavingNone) {
    // 1536 / 2048 is 0.75, inside the template's range of 0.7 to 0.8, so the missing camera is the
    // reason nothing is fitted at first.
    SetScreen(1536, 2048);
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    app->resources().AddTemplate("Scene/Fit", R"({
        "name": "Fit",
        "components": [{"type": "CameraAdapt", "fields": {
            "cameraParams": [{"CameraSize": 4, "PositionY": 12, "minAspect": 0.7, "maxAspect": 0.8}]}}]})");
    engine::GameObject* fit = engine::Instantiate(app->resources().LoadTemplate("Scene/Fit"));
    ASSERT_NE(fit, nullptr);
    auto* adapt = fit->GetComponent<CameraAdapt>();
    ASSERT_EQ(adapt->cameraParams.size(), 1u);
    // PositionY is checked only as a value read from the template; this test does not look at the
    // camera's position.
    EXPECT_EQ(adapt->cameraParams[0].PositionY, 12);
    app->Step();  // no camera of its own and none referenced: nothing to fit
    EXPECT_EQ(adapt->myCamera.Get(), nullptr);

    adapt->myCamera = camera;
    // Applies the fit at once with the reference just assigned. Without this call the size would
    // have to wait for something else to run the fit.
    adapt->CalledByEditor();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
}

TEST_F(ScreenFitTest, SpriteRefRemovesItselfOnWake) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Marked");
    object->AddComponent<engine::Image>();
    object->AddComponent<SpriteRef>()->sprite_name = "icon_wood";
    app->Step();
    // The marker component is gone after one step, while the object and its Image stay. Code must
    // not hold on to a SpriteRef pointer across that step.
    EXPECT_EQ(object->GetComponent<SpriteRef>(), nullptr);
    EXPECT_NE(object->GetComponent<engine::Image>(), nullptr);
}

}  // namespace
}  // namespace localisationtest
