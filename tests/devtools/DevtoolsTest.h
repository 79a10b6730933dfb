#pragma once
// A fresh engine per test with the framework's process-wide state emptied,
// as the framework suite does it.
#include "framework/FrameworkTest.h"

namespace devtoolstest {

class DevtoolsTest : public frameworktest::FrameworkTest {
protected:
    DevtoolsTest() : FrameworkTest(frameworktest::AssetRoot()) {}
};

}  // namespace devtoolstest
