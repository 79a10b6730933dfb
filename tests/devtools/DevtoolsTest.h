#pragma once
// A fresh engine per test with the framework's process-wide state emptied,
// as the framework suite does it.
#include "devtools/DevtoolsSetup.h"
#include "framework/FrameworkTest.h"

namespace devtoolstest {

inline std::filesystem::path DevtoolsFixtures() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "tests/devtools/fixtures";
}
inline std::filesystem::path SampleAssets() {
    return std::filesystem::path(WOODCARVER_SOURCE_DIR) / "devtools/samples/assets";
}

class DevtoolsTest : public frameworktest::FrameworkTest {
protected:
    explicit DevtoolsTest(std::filesystem::path root = DevtoolsFixtures()) : FrameworkTest(std::move(root)) {}

    void SetUp() override {
        FrameworkTest::SetUp();
        DevtoolsSetup::RegisterComponents();
    }

    void Advance(double seconds) {
        if (engine::ManualClock* manual = app->manualClock()) manual->Advance(seconds);
    }
};

}  // namespace devtoolstest
