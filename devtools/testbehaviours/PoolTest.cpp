/*
 * Numbers each constructed record from a static counter, starting at 1; recycling leaves that
 * counter alone.
 */
#include "devtools/testbehaviours/PoolTest.h"

#include <string>

#include "framework/log/Log.h"

PoolTest::PoolTest() {
    ++Index;
    CurrentIndex = Index;
    Log::I("创建");
}

void PoolTest::DebugIndex() const { Log::I("当前" + std::to_string(CurrentIndex)); }

void PoolTest::OnRecycled() {
    CurrentIndex = 0;
    isrecyscled = true;
}
