#pragma once
// A pooled loader: it holds one reference on each record it loaded and
// gives them all back when it is recycled (Recycle2Cache, or dropping the
// pointer), after which the records nobody else holds are dropped in the
// next frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Object.h"
#include "framework/res/IRes.h"
#include "framework/res/IResLoaderStrategy.h"

class ResLoader {
public:
    struct Recycler {
        void operator()(ResLoader* loader) const;
    };
    using Ptr = std::unique_ptr<ResLoader, Recycler>;

    // A loader from the pool; the default strategy when none is given.
    static Ptr Allocate(std::shared_ptr<IResLoaderStrategy> strategy = nullptr);
    // Releases everything the loader holds and returns it to its pool.
    static void Recycle2Cache(Ptr& loader);

    // The asset at the path, loaded when needed; null after an error line.
    engine::Object* LoadSync(std::string_view assetName);
    template <class T>
    T* LoadSync(std::string_view assetName) {
        return dynamic_cast<T*>(LoadSync(assetName));
    }
    // An asset of a bundle: bundles are not served, so this finds nothing.
    engine::Object* LoadSync(std::string_view bundleName, std::string_view assetName);
    // Loads every held record still waiting.
    void LoadSync();

    void Add2Load(std::string_view assetName);
    void ReleaseAllRes();

    std::size_t HeldCount() const { return mResList.size(); }
    bool Holds(std::string_view assetName) const;

    // Public for the pool only.
    ResLoader() = default;
    void OnRecycled() { ReleaseAllRes(); }

private:
    void AddRes2Array(const std::shared_ptr<IRes>& res);

    std::vector<std::shared_ptr<IRes>> mResList;
    std::shared_ptr<IResLoaderStrategy> mStrategy;
};
