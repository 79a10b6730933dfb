#pragma once
// A cache of spare objects of one type, so that records and loaders made
// again and again reuse their memory. Objects beyond the cache size are
// freed. The pool of a type lives for the whole process.
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class SafeObjectPool {
public:
    static SafeObjectPool& Instance() {
        // Never destroyed: shared handles may return objects after static destruction began.
        static SafeObjectPool* pool = new SafeObjectPool();
        return *pool;
    }

    // Sets the cache size and fills the cache up to initCount.
    void Init(std::size_t maxCount, std::size_t initCount) {
        mMaxCount = maxCount;
        while (mCache.size() < initCount && mCache.size() < mMaxCount) mCache.push_back(std::make_unique<T>());
    }

    std::unique_ptr<T> Allocate() {
        if (mCache.empty()) return std::make_unique<T>();
        std::unique_ptr<T> object = std::move(mCache.back());
        mCache.pop_back();
        return object;
    }

    // Takes the object back (freed when the cache is full); it must be reset by its owner first.
    void Recycle(std::unique_ptr<T> object) {
        if (!object) return;
        if (mCache.size() < mMaxCount) mCache.push_back(std::move(object));
    }

    // A shared handle that returns the object here when the last holder lets go.
    std::shared_ptr<T> AllocateShared() {
        return std::shared_ptr<T>(Allocate().release(), [](T* object) {
            object->OnRecycled();
            SafeObjectPool::Instance().Recycle(std::unique_ptr<T>(object));
        });
    }

    std::size_t CurCount() const { return mCache.size(); }
    std::size_t MaxCacheCount() const { return mMaxCount; }

private:
    SafeObjectPool() = default;
    std::vector<std::unique_ptr<T>> mCache;
    std::size_t mMaxCount = 10;
};
