/*
 * Checks how platform and screen size are turned into device kinds, and how a view container draws
 * its children. Platform and resolution are set through static calls and outlive a test, so the
 * fixture puts both back afterwards. The view tests use fake children that write their ids into a
 * vector owned by the test, which records who was drawn and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "devtools/device/KDeviceUtil.h"
#include "devtools/imview/GUIView.h"
#include "engine/io/Screen.h"

namespace {

class KDeviceUtilTest : public ::testing::Test {
protected:
    // Without this reset the next test would start with the last platform and size set here.
    // PlatformChecks depends on it, as it expects the desktop at its start without choosing a
    // platform.
    void TearDown() override {
        KDeviceUtil::SetPlatform(RuntimePlatform::LinuxPlayer);
        engine::Screen::SetResolution(engine::Resolution{});
    }
};

// A screen size with the answer expected from each shape check. No row sets more than one flag,
// and a size that fits no shape, such as 1000x1000, leaves all four false.
struct ShapeCase {
    int width;
    int height;
    bool phone;
    bool phone167;
    bool phone160;
    bool pad;
};

TEST_F(KDeviceUtilTest, ScreenShapesFollowTheRatioOfTheLongSide) {
    // The comparison needs some tolerance: 750x1334 gives 1.7787 while 16:9 is 1.7778, and both
    // must count as the same shape.
    const ShapeCase cases[] = {
        {1080, 1920, true, false, false, false},  // 16:9, either way up
        {1920, 1080, true, false, false, false},
        {750, 1334, true, false, false, false},
        {1200, 2000, false, true, false, false},  // 5:3
        {1600, 2560, false, false, true, false},  // 16:10
        {1536, 2048, false, false, false, true},  // 4:3
        {1000, 1000, false, false, false, false},
        {1080, 2340, false, false, false, false},  // 19.5:9
    };
    // The two Android checks below depend on the platform as well as on the shape, so the shape
    // alone would not make them true.
    KDeviceUtil::SetPlatform(RuntimePlatform::Android);
    for (const ShapeCase& c : cases) {
        engine::Screen::SetResolution({c.width, c.height, 60});
        EXPECT_EQ(KDeviceUtil::PhoneResolution(), c.phone) << c.width << "x" << c.height;
        EXPECT_EQ(KDeviceUtil::Phone167Resolution(), c.phone167) << c.width << "x" << c.height;
        EXPECT_EQ(KDeviceUtil::Phone160Resolution(), c.phone160) << c.width << "x" << c.height;
        EXPECT_EQ(KDeviceUtil::PadResolution(), c.pad) << c.width << "x" << c.height;
        // Among these sizes just the 16:9 ones are expected to be Android phones; 5:3 and 16:10
        // are not.
        EXPECT_EQ(KDeviceUtil::IsAndroidPhone(), c.phone);
        EXPECT_EQ(KDeviceUtil::IsAndroidPad(), c.pad);
    }
}

TEST_F(KDeviceUtilTest, PlatformChecks) {
    // This is a 16:9 phone size, so when IsAndroidPhone says no below, the platform must be the
    // reason.
    engine::Screen::SetResolution({1080, 1920, 60});
    EXPECT_FALSE(KDeviceUtil::IsApplePlatform());
    EXPECT_FALSE(KDeviceUtil::IsAndroid());
    EXPECT_FALSE(KDeviceUtil::IsAndroidPhone()) << "the desktop is no Android phone";
    // The Linux player shares the "android" suffix, while the macOS editor further down gets
    // "ios".
    EXPECT_EQ(KDeviceUtil::GetOSSuffix(), "android");
    KDeviceUtil::SetPlatform(RuntimePlatform::OSXEditor);
    EXPECT_TRUE(KDeviceUtil::IsApplePlatform());
    EXPECT_TRUE(KDeviceUtil::IsEditor());
    EXPECT_EQ(KDeviceUtil::GetOSSuffix(), "ios");
    for (RuntimePlatform platform : {RuntimePlatform::IPhonePlayer, RuntimePlatform::Android}) {
        KDeviceUtil::SetPlatform(platform);
        EXPECT_FALSE(KDeviceUtil::IsIPhone());
        EXPECT_FALSE(KDeviceUtil::IsIPad());
    }
    EXPECT_EQ(KDeviceUtil::GetDeviceID(), -100);
}

// A child that appends its id to the given vector when drawn. It keeps a reference, so the vector
// has to outlive the probe; it is always visible, which leaves the parent's state to decide.
class Probe : public IOnGUIView {
public:
    explicit Probe(std::vector<int>& drawn, int id) : drawn_(drawn), id_(id) {}
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void AddChild(const std::shared_ptr<IOnGUIView>&) override {}
    void RemoveChild(const std::shared_ptr<IOnGUIView>&) override {}
    void OnGUI() override { drawn_.push_back(id_); }
    void End() override {}

private:
    std::vector<int>& drawn_;
    int id_;
};

TEST(GUIViewTest, DrawsVisibleChildrenInOrder) {
    std::vector<int> drawn;
    GUIView view;
    auto first = std::make_shared<Probe>(drawn, 1);
    auto second = std::make_shared<Probe>(drawn, 2);
    view.AddChild(first);
    view.AddChild(second);
    view.OnGUI();
    view.RemoveChild(first);
    view.OnGUI();
    view.SetVisible(false);
    view.OnGUI();
    // The first pass draws 1 and 2, the pass after the removal draws 2, and the hidden view adds
    // nothing.
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 2}));
    EXPECT_THROW(view.End(), std::logic_error);
}

TEST(GUIViewTest, SizeSettersAppendLayoutOptions) {
    GUIView view;
    // Each call adds an option instead of replacing one: two widths and a height make three, with
    // the height at index 2, while Width() reports the latest value.
    view.SetWidth(10);
    view.SetWidth(20);
    view.SetHeight(5);
    EXPECT_EQ(view.Width(), 20.0f);
    ASSERT_EQ(view.LayoutOptions().size(), 3u);
    EXPECT_EQ(view.LayoutOptions()[2].kind, GUILayoutOption::Kind::Height);
    // The factor lands on the x entry of the transform, while the z entry checked next stays at 1.
    EXPECT_EQ(view.Scale(2.0f).Transform().m[0][0], 2.0f);
    EXPECT_EQ(view.Transform().m[2][2], 1.0f);
}

}  // namespace
