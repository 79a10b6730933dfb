#pragma once
// A reference count that tells its owner when the last holder let go.
class SimpleRC {
public:
    virtual ~SimpleRC() = default;
    int RefCount() const { return mRefCount; }
    void Retain() { ++mRefCount; }
    void Release() {
        if (mRefCount <= 0) return;
        if (--mRefCount == 0) OnZeroRef();
    }

protected:
    virtual void OnZeroRef() {}
    void ResetRefCount() { mRefCount = 0; }

private:
    int mRefCount = 0;
};
