#pragma once
// A poolable record for trying the object pool: each construction takes the
// next index, recycling resets it to 0.
class PoolTest {
public:
    PoolTest();

    // Logs "当前" followed by the current index.
    void DebugIndex() const;
    // The pool's recycle call.
    void OnRecycled();

    static inline int Index = 0;
    int CurrentIndex = 0;
    bool isrecyscled = false;
};
