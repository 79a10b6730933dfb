#pragma once
// A loaded (or loadable) resource shared by every loader that asked for it.
#include <functional>
#include <string>

#include "engine/core/object/Object.h"
#include "framework/res/ResState.h"

class IRes {
public:
    using Listener = std::function<void(bool ok, IRes& res)>;

    virtual ~IRes() = default;
    virtual const std::string& AssetName() const = 0;
    virtual const std::string& OwnerBundleName() const = 0;
    virtual ResState State() const = 0;
    // The loaded asset; null before loading, after a failure and once destroyed.
    virtual engine::Object* Asset() const = 0;
    virtual int RefCount() const = 0;
    virtual void Retain() = 0;
    virtual void Release() = 0;
    virtual bool LoadSync() = 0;
    // Gives up the asset when nobody holds the record; false while it loads.
    virtual bool ReleaseRes() = 0;
    virtual void RegisteResListener(Listener listener) = 0;
};
